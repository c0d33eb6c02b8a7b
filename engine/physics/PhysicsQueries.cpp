// Queries: ray casts and sphere sweeps, against the world as the last sync left it.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::ObjectTag;
using detail::Pose;
using detail::tagOf;
using detail::toBt;
using detail::toGlm;
using detail::toPose;

void PhysicsWorld::Impl::fillHit(RaycastHit& hit, const ColliderSlot& s, const glm::vec3& point, const glm::vec3& normal,
                                 float distance, int triangle) const {
  hit.point = point;
  hit.normal = normalizeSafe(normal);
  hit.distance = distance;
  hit.collider = s.c;
  hit.rigidBody = s.owner ? s.owner->rb : nullptr;
  hit.triangleIndex = -1;
  hit.textureCoord = glm::vec2(0);
  // Only meshes have texture coordinates to look up. The lookup works in the mesh's own space, so
  // the world point is first taken back through the object's transform.
  if (s.mesh && s.object && triangle >= 0) {
    hit.triangleIndex = triangle;
    const Pose inv = toPose(s.object->getWorldTransform()).inverse();
    hit.textureCoord =
        detail::meshTextureCoord(static_cast<const MeshCollider&>(*s.c), *s.mesh, triangle, inv.apply(point));
  }
}

namespace {

// Far enough for any scene, near enough for single-precision Bullet to stay exact at the ends.
constexpr float kLongestRay = 1e5f;

// A hit as found, before sorting. The fraction runs from 0 at the origin to 1 at the end of the
// ray, and the slot is borrowed, so it must be used before anything removes the collider.
struct RawHit {
  const ColliderSlot* slot = nullptr;
  float fraction = 1;
  glm::vec3 normal{0};
  glm::vec3 point{0};
  int triangle = -1;
};

bool validRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
  unit = normalizeSafe(direction);
  if (!finite(origin) || !finite(direction) || unit == glm::vec3(0) || std::isnan(maxDistance)) {
    logWarning("ray query needs a finite origin and a non-zero direction; it hits nothing");
    return false;
  }
  // An infinite distance is cut to the longest ray. A zero or negative one hits nothing, without a
  // warning.
  length = std::min(maxDistance, kLongestRay);
  return length > 0;
}

}  // namespace

// Shared by all the queries: a radius of 0 casts a ray, anything larger sweeps a sphere. The
// broadphase passes candidates to process(), shape() tests each one, add() collects the hits, and
// they are sorted and converted at the end.
std::vector<RaycastHit> PhysicsWorld::Impl::cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 float radius, const QueryFilter& filter, bool nearestOnly) {
  glm::vec3 unit;
  float length;
  if (!validRay(origin, direction, maxDistance, unit, length)) return {};
  if (dirty || !queued.empty()) sync(false);

  // Bullet's broadphase finds the objects whose bounds the ray (or the swept sphere) crosses.
  // Bullet's own tests against convex shapes iterate towards the surface and give up early on
  // large ones (a floor hundreds of metres wide is missed from a few centimetres above), so the
  // primitives are tested exactly here; only meshes, and sweeps against cylinders, go through
  // Bullet (its triangle tests are exact, and cylinders are small).
  struct Candidates : btBroadphaseRayCallback {
    const Impl& impl;
    const QueryFilter& filter;
    const bool nearestOnly;
    const btVector3 from, to;
    const float radius;
    btSphereShape ball;
    std::vector<RawHit> hits;
    float closest = 1;

    // The ball is used only by sweeps; the small minimum just gives it a valid size when the query
    // is a ray.
    Candidates(const Impl& i, const QueryFilter& f, bool nearest, const btVector3& a, const btVector3& b, float r)
        : impl(i), filter(f), nearestOnly(nearest), from(a), to(b), radius(r), ball(std::max(r, 1e-4f)) {
      const btVector3 dir = (b - a).normalized();
      for (int k = 0; k < 3; ++k) {
        // The bounds test multiplies by the inverse direction, so a ray with no movement along an
        // axis gets a very large number in place of a division by zero. The signs tell which side
        // of a box the ray meets first.
        m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
        m_signs[k] = m_rayDirectionInverse[k] < 0;
      }
      // The direction has length 1, so this is the ray's length in world units and not a fraction.
      m_lambda_max = dir.dot(b - a);
    }
    void add(const ColliderSlot& s, float fraction, const btVector3& normal, const btVector3& point, int triangle) {
      if (nearestOnly) {
        // `closest` starts at 1, so the check for an empty list lets in a first hit at the very
        // end of the ray. On a tie the hit found first stays.
        if (fraction >= closest && !hits.empty()) return;
        hits.assign(1, {&s, fraction, toGlm(normal), toGlm(point), triangle});
        closest = fraction;
      } else {
        hits.push_back({&s, fraction, toGlm(normal), toGlm(point), triangle});
      }
    }
    // Where a hit at `fraction` with this outward normal touches the surface.
    btVector3 touch(float fraction, const btVector3& normal) const { return from.lerp(to, fraction) - normal * radius; }

    void shape(const ColliderSlot& s, const btCollisionObject& o, const btCollisionShape& shape, const btTransform& place) {
      bool exact = false;
      // The ray is moved into the shape's space instead of moving the shape. The transform does
      // not scale, so the fraction found there also holds in the world.
      const btTransform inv = place.inverse();
      if (const auto hit = detail::sweepPrimitive(shape, toGlm(inv * from), toGlm(inv * to), radius, exact)) {
        const btVector3 n = place.getBasis() * toBt(hit->normal);
        add(s, hit->fraction, n, touch(hit->fraction, n), -1);
      }
      // The exact test has answered for this shape, so a miss is final and Bullet is not asked.
      if (exact) return;
      if (radius > 0) sweep(s, o, shape, place);
      else ray(s, o, shape, place);
    }
    void ray(const ColliderSlot& s, const btCollisionObject& o, const btCollisionShape& shape, const btTransform& place) {
      struct Nearest : btCollisionWorld::RayResultCallback {
        float fraction = 1;
        btVector3 normal{0, 0, 0};
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
          // Returning the closest fraction so far lets Bullet skip what lies beyond it. A mesh
          // therefore gives one hit, its nearest triangle, even when all hits are wanted.
          if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
          m_closestHitFraction = r.m_hitFraction;
          m_collisionObject = r.m_collisionObject;
          fraction = static_cast<float>(r.m_hitFraction);
          normal = inWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
          triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
          return m_closestHitFraction;
        }
      } nearest;
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(&o),
                                      &shape, place, nearest);
      if (nearest.hasHit()) {
        add(s, nearest.fraction, nearest.normal, from.lerp(to, nearest.fraction), s.mesh ? nearest.triangle : -1);
      }
    }
    void sweep(const ColliderSlot& s, const btCollisionObject& o, const btCollisionShape& shape, const btTransform& place) {
      struct Nearest : btCollisionWorld::ConvexResultCallback {
        float fraction = 1;
        btVector3 normal{0, 0, 0}, point{0, 0, 0};
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
          if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
          m_closestHitFraction = r.m_hitFraction;
          fraction = static_cast<float>(r.m_hitFraction);
          normal = inWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
          // The contact point comes from Bullet, since a point along the path would be the centre
          // of the ball and not the place where it touches.
          point = r.m_hitPointLocal;
          triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
          return m_closestHitFraction;
        }
      } nearest;
      btCollisionWorld::objectQuerySingle(&ball, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(&o), &shape, place, nearest, 0);
      if (nearest.hasHit()) add(s, nearest.fraction, nearest.normal, nearest.point, s.mesh ? nearest.triangle : -1);
    }
    // Returning true keeps the search going to the next candidate, also after a hit: the
    // broadphase does not visit objects in order of distance, so a later one may be nearer.
    bool process(const btBroadphaseProxy* proxy) override {
      if (!impl.proxyVisible(proxy, filter)) return true;
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const ObjectTag* tag = tagOf(o);
      if (const ColliderSlot* s = tag->collider) {
        shape(*s, *o, *o->getCollisionShape(), o->getWorldTransform());
      } else if (const BodySlot* b = tag->body; b && b->compound && o->getCollisionShape() == b->compound.get()) {
        // Child shape i belongs to children[i] only while the object still uses this compound,
        // which the condition above checks. The second bound guards against lists of different
        // length.
        for (int i = 0; i < b->compound->getNumChildShapes() && static_cast<std::size_t>(i) < b->children.size(); ++i) {
          const ColliderSlot& s = *b->children[static_cast<std::size_t>(i)];
          // A body passes proxyVisible when any of its layers match, so each child is checked
          // again for its own layer.
          if (!impl.visible(s, filter)) continue;
          shape(s, *o, *b->compound->getChildShape(i), o->getWorldTransform() * b->compound->getChildTransform(i));
        }
      }
      return true;
    }
  };
  const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
  Candidates candidates(*this, filter, nearestOnly, from, to, radius);
  // Bounds are widened by the radius, so a sphere of 0.5 passing 0.4 beside a box still finds it.
  // This may let in extra candidates at the corners, which the shape tests then reject.
  const btVector3 grow(radius, radius, radius);
  broadphase.rayTest(from, to, candidates, -grow, grow);
  // Nearest first, and equal fractions in registration order, so the result does not depend on the
  // order in which the broadphase found them.
  std::stable_sort(candidates.hits.begin(), candidates.hits.end(), [](const RawHit& a, const RawHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot->seq < b.slot->seq;
  });
  std::vector<RaycastHit> out;
  out.reserve(candidates.hits.size());
  for (const RawHit& h : candidates.hits) {
    RaycastHit hit;
    // A fraction of 0.25 on a ray of 40 gives a distance of 10. For a sphere this is how far its
    // centre travelled, not the distance to the point of contact.
    fillHit(hit, *h.slot, h.point, h.normal, h.fraction * length, h.triangle);
    out.push_back(hit);
  }
  return out;
}

// On a miss `hit` is left as the caller passed it.
bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
  std::vector<RaycastHit> nearest = impl_->cast(origin, direction, maxDistance, 0, filter, true);
  if (nearest.empty()) return false;
  hit = nearest.front();
  return true;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           const QueryFilter& filter) {
  return !impl_->cast(origin, direction, maxDistance, 0, filter, true).empty();
}

// Gives at most one hit for each collider, nearest first, and an empty list when the ray is not
// valid.
std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
  return impl_->cast(origin, direction, maxDistance, 0, filter, false);
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryFilter& filter) {
  // Written as a negation so that NaN is refused too. Zero must not get through, because cast()
  // would take it for a plain ray.
  if (!(radius > 0) || !std::isfinite(radius)) {
    logWarning("sphere cast needs a positive radius, got {}; it hits nothing", radius);
    return false;
  }
  std::vector<RaycastHit> nearest = impl_->cast(origin, direction, maxDistance, radius, filter, true);
  if (nearest.empty()) return false;
  hit = nearest.front();
  return true;
}

}  // namespace engine
