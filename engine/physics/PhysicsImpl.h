#pragma once
// Internal to engine/physics: the state behind PhysicsWorld and the jobs its sources share out.
//   PhysicsWorld.cpp     registration, and the sync that mirrors components into Bullet
//   PhysicsBodies.cpp    compound bodies: their shapes, mass, inertia and centre of mass
//   PhysicsJoints.cpp    configurable joints as Bullet constraints
//   PhysicsContacts.cpp  the pair rules, and contacts turned into trigger and collision hooks
//   PhysicsQueries.cpp   ray casts and sphere sweeps
//
// What the sync looks at: every body (they are few) and the colliders riding on them, every
// step; a static collider only when something told it of a change (added, enabled or disabled,
// its settings written, its transform or an ancestor moved, its layer changed, a body appeared
// or went above it). A field of thousands of static triggers so costs nothing while it stands.

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct PhysicsWorld::Impl {
  struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // The static colliders of one object, told when its transform or layer changes.
  struct Watch final : TransformWatcher {
    Impl* impl = nullptr;
    Transform* transform = nullptr;
    std::vector<detail::ColliderSlot*> colliders;
    void transformChanged(Transform&) override {
      for (detail::ColliderSlot* s : colliders) impl->queue(*s);
    }
  };

  explicit Impl(PhysicsWorld& owner);
  ~Impl() { releaseAll(); }

  PhysicsWorld& self;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  OverlapFilter filter;

  std::vector<std::unique_ptr<detail::BodySlot>> bodies;
  std::vector<std::unique_ptr<detail::ColliderSlot>> colliders;
  std::vector<std::unique_ptr<detail::JointSlot>> joints;
  std::unordered_map<const Object*, detail::BodySlot*> bodyByObject;
  std::unordered_map<const Object*, std::unique_ptr<Watch>> watches;
  // Static colliders to look at in the next sync.
  std::vector<detail::ColliderSlot*> queued;
  detail::ContactTracker contacts;
  std::uint64_t nextSeq = 1;
  std::uint64_t layersRevision = 0;
  float step = 0.02f;
  // Bodies, joints or registrations changed since the last sync, so queries must sync first.
  bool dirty = true;
  // The transforms of interpolated bodies hold poses between steps (see showInterpolated).
  bool showing = false;

  // Registration (PhysicsWorld.cpp).
  detail::BodySlot* bodyOf(const Object& o) const {
    auto it = bodyByObject.find(&o);
    return it != bodyByObject.end() && it->second->simulated() ? it->second : nullptr;
  }
  detail::BodySlot* resolveBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      if (detail::BodySlot* b = bodyOf(t->object())) return b;
    }
    return nullptr;
  }
  void queue(detail::ColliderSlot& s);
  /// Queues every collider on the object and below it: a body there appeared or went.
  void queueTree(const Object& o);
  void watch(detail::ColliderSlot& s);
  void unwatch(detail::ColliderSlot& s);
  void releaseAll();

  // The sync before a step or a query (PhysicsWorld.cpp); only a step's takes kinematic sweeps.
  void sync(bool stepping);
  void syncParams(detail::BodySlot& b);
  void syncCollider(detail::ColliderSlot& s);
  void syncBodyPose(detail::BodySlot& b, bool stepping);
  void addOwnObject(detail::ColliderSlot& s);
  void placeOwnObject(detail::ColliderSlot& s);
  void detachCollider(detail::ColliderSlot& s);
  void wakeAround(const btCollisionObject& o);
  /// True when the body's transform holds a pose the physics showed, not one code put there.
  bool showsInterpolated(const detail::BodySlot& b) const;
  detail::Pose bodyObjectPose(const detail::BodySlot& b) const {
    return detail::toPose(b.bt->getWorldTransform()) * detail::Pose::offset(-b.com);
  }

  // The step's own work (PhysicsWorld.cpp).
  void applyForces();
  void writeBack();
  void showInterpolated(float fraction);
  void restoreSimulated();

  // Bodies (PhysicsBodies.cpp).
  void createBody(detail::BodySlot& b);
  void dropBody(detail::BodySlot& b);
  void rebuildCompound(detail::BodySlot& b);
  void buildShape(detail::ColliderSlot& s, const ShapeDesc& desc, const glm::vec3& scale);

  // Joints (PhysicsJoints.cpp).
  void syncJoint(detail::JointSlot& s);
  void buildJoint(detail::JointSlot& s, detail::BodySlot& own, detail::BodySlot* connected);
  void destroyConstraint(detail::JointSlot& s);
  void releaseJointsOf(const detail::BodySlot& b);

  // Contacts (PhysicsContacts.cpp).
  std::map<detail::PairKey, detail::FoundPair> findContacts() const;
  void deliver(const std::vector<detail::ContactEvent>& events);
  void deliverSide(const detail::ContactEvent& e, Collider& self, Collider& other, bool first);

  // Queries (PhysicsQueries.cpp).
  bool visible(const detail::ColliderSlot& s, const QueryFilter& f) const {
    if (!(Layers::bit(s.layer) & f.layerMask)) return false;
    if (s.trigger && f.triggers == TriggerQuery::Ignore) return false;
    return !(f.ignoreBody && s.owner && s.owner->rb == f.ignoreBody);
  }
  const detail::ColliderSlot* hitCollider(const btCollisionObject* o, int part) const {
    const detail::ObjectTag* tag = detail::tagOf(o);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const auto& ch = tag->body->children;
    if (part >= 0 && static_cast<std::size_t>(part) < ch.size()) return ch[part];
    return ch.size() == 1 ? ch[0] : nullptr;
  }
  bool proxyVisible(const btBroadphaseProxy* proxy, const QueryFilter& f) const {
    const detail::ObjectTag* tag = detail::tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!tag) return false;
    if (tag->collider) return visible(*tag->collider, f);
    return tag->body && (tag->body->layerBits & f.layerMask) && !(f.ignoreBody && tag->body->rb == f.ignoreBody);
  }
  void fillHit(RaycastHit& hit, const detail::ColliderSlot& s, const glm::vec3& point, const glm::vec3& normal,
               float distance, int triangle) const;
  std::vector<RaycastHit> cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float radius,
                               const QueryFilter& filter, bool nearestOnly);
};

namespace detail {

/// What tests and benchmarks may reach inside a PhysicsWorld for.
struct PhysicsAccess {
  static btDiscreteDynamicsWorld& bullet(PhysicsWorld& p) { return p.impl_->dynamics; }
};

}  // namespace detail

}  // namespace engine
