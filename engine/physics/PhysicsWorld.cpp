#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/ShapeFactory.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

using detail::BodyParams;
using detail::BodySlot;
using detail::ColliderSlot;
using detail::ContactEvent;
using detail::ContactPhase;
using detail::FoundPair;
using detail::JointSlot;
using detail::ObjectTag;
using detail::PairKey;
using detail::Pose;
using detail::tagOf;
using detail::toBt;
using detail::toGlm;
using detail::toPose;

namespace {

// Far enough for any scene, near enough for single-precision Bullet to stay exact at the ends.
constexpr float kLongestRay = 1e5f;
// Below these (metres per second, radians per second) a body may fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool near(const Pose& a, const Pose& b) {
  const glm::vec3 d = a.position - b.position;
  return glm::dot(d, d) < 1e-10f && std::abs(glm::dot(a.rotation, b.rotation)) >= 1 - 1e-7f;
}

Pose worldPose(const Transform& t) { return {t.position(), t.rotation()}; }

btVector3 linearFactor(std::uint8_t c) {
  return {c & Freeze::PositionX ? 0.f : 1.f, c & Freeze::PositionY ? 0.f : 1.f, c & Freeze::PositionZ ? 0.f : 1.f};
}
btVector3 angularFactor(std::uint8_t c) {
  return {c & Freeze::RotationX ? 0.f : 1.f, c & Freeze::RotationY ? 0.f : 1.f, c & Freeze::RotationZ ? 0.f : 1.f};
}

// Bullet damps by (1 - d)^step; this d divides the velocity by (1 + drag × step) each step.
float bulletDamping(float drag, float step) {
  if (!(drag > 0) || !(step > 0)) return 0;
  return std::clamp(1.f - std::pow(1.f / (1.f + drag * step), 1.f / step), 0.f, 1.f);
}

// The placement of a collider inside its body, from local values only: it stays exact while the
// body moves, so moving bodies do not look like changed compounds.
void accumulate(const Transform* t, const Transform& body, glm::mat4& m, glm::quat& q) {
  if (!t || t == &body) {
    m = glm::scale(glm::mat4(1), body.lossyScale());
    q = glm::quat(1, 0, 0, 0);
    return;
  }
  accumulate(t->parent(), body, m, q);
  m = m * compose(t->localPosition(), t->localRotation(), t->localScale());
  q = q * t->localRotation();
}

Pose relativePose(const Collider& c, const Transform& body) {
  glm::mat4 m;
  glm::quat q;
  accumulate(&c.transform(), body, m, q);
  q = glm::normalize(q);
  return {glm::vec3(m[3]) + q * (c.center * c.transform().lossyScale()), q};
}

Pose staticPose(const Collider& c) {
  const Transform& t = c.transform();
  glm::quat q = t.rotation();
  return {t.position() + q * (c.center * t.lossyScale()), q};
}

int depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Rejects child pairs of compounds whose layers do not collide. Bullet offers only a global
// hook; it finds the layers through the shapes' own user pointers.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b);

}  // namespace

struct PhysicsWorld::Impl {
  struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  explicit Impl(PhysicsWorld& owner) : self(owner) {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Twice Bullet's default: joints between bodies of very different inertia (a hitch, a hanging
    // weight) stop at their limits within a few degrees instead of overshooting by ten.
    dynamics.getSolverInfo().m_numIterations = 20;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Only moving things get their bounds refreshed each step; static colliders (left asleep in
    // Bullet, see addOwnObject) are refreshed when code moves them, so a field of thousands of
    // tiles gives Bullet no per-step work while it stands still (bench/physics).
    dynamics.setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
  }
  ~Impl() { releaseAll(); }

  PhysicsWorld& self;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  OverlapFilter filter;

  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<JointSlot>> joints;
  std::unordered_map<const Object*, BodySlot*> bodyByObject;
  detail::ContactTracker contacts;
  std::uint64_t nextSeq = 1;
  std::uint64_t layersRevision = 0;
  float step = 0.02f;
  bool dirty = true;

  // Registration.
  BodySlot* bodyOf(const Object& o) const {
    auto it = bodyByObject.find(&o);
    return it != bodyByObject.end() && it->second->simulated() ? it->second : nullptr;
  }
  BodySlot* resolveBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      if (BodySlot* b = bodyOf(t->object())) return b;
    }
    return nullptr;
  }

  // The sync before a step or a query.
  void sync();
  void syncParams(BodySlot& b);
  void syncCollider(ColliderSlot& s);
  void syncBodyPose(BodySlot& b);
  void syncJoint(JointSlot& s);

  void createBody(BodySlot& b);
  void dropBody(BodySlot& b);
  void rebuildCompound(BodySlot& b);
  void detachCollider(ColliderSlot& s);
  void buildShape(ColliderSlot& s, const ShapeDesc& desc, const glm::vec3& scale);
  void addOwnObject(ColliderSlot& s);
  void placeOwnObject(ColliderSlot& s);
  void wakeAround(const btCollisionObject& o);
  Pose bodyObjectPose(const BodySlot& b) const { return toPose(b.bt->getWorldTransform()) * Pose::offset(-b.com); }

  void buildJoint(JointSlot& s, BodySlot& own, BodySlot* connected);
  void destroyConstraint(JointSlot& s);
  void releaseJointsOf(const BodySlot& b);
  void releaseAll();

  // The step.
  void applyForces();
  void writeBack();
  std::map<PairKey, FoundPair> findContacts() const;
  void deliver(const std::vector<ContactEvent>& events);
  void deliverSide(const ContactEvent& e, Collider& self, Collider& other, bool first);

  // Queries.
  bool visible(const ColliderSlot& s, const QueryFilter& f) const {
    if (!(Layers::bit(s.layer) & f.layerMask)) return false;
    if (s.trigger && f.triggers == TriggerQuery::Ignore) return false;
    return !(f.ignoreBody && s.owner && s.owner->rb == f.ignoreBody);
  }
  const ColliderSlot* hitCollider(const btCollisionObject* o, int part) const {
    const ObjectTag* tag = tagOf(o);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const auto& ch = tag->body->children;
    if (part >= 0 && static_cast<std::size_t>(part) < ch.size()) return ch[part];
    return ch.size() == 1 ? ch[0] : nullptr;
  }
  bool proxyVisible(const btBroadphaseProxy* proxy, const QueryFilter& f) const {
    const ObjectTag* tag = tagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!tag) return false;
    if (tag->collider) return visible(*tag->collider, f);
    return tag->body && (tag->body->layerBits & f.layerMask) && !(f.ignoreBody && tag->body->rb == f.ignoreBody);
  }
  void fillHit(RaycastHit& hit, const ColliderSlot& s, const glm::vec3& point, const glm::vec3& normal, float distance,
               int triangle) const;
  std::vector<RaycastHit> cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float radius,
                               const QueryFilter& filter, bool nearestOnly);
};

namespace {

bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
  const auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
  if (!sa || !sb || !sa->c || !sb->c || !sa->c->physics()) return true;
  return sa->c->physics()->layers().collides(sa->layer, sb->layer);
}

// What the pair rules need to know of one side.
struct Side {
  const BodySlot* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
  std::uint32_t bits = 0, mask = 0;
};

Side sideOf(const ObjectTag& tag) {
  Side s;
  if (tag.body) {
    s.body = tag.body;
    s.dynamic = !tag.body->kinematic();
    s.bits = tag.body->layerBits;
    s.mask = tag.body->layerMask;
  } else if (const ColliderSlot* c = tag.collider) {
    s.body = c->owner;
    s.trigger = c->trigger;
    s.dynamic = c->owner && !c->owner->kinematic();
    s.bits = Layers::bit(c->layer);
    s.mask = c->c && c->c->physics() ? c->c->physics()->layers().collisionMask(c->layer) : 0;
  }
  return s;
}

}  // namespace

bool PhysicsWorld::Impl::OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjectTag* t0 = tagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* t1 = tagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!t0 || !t1) return false;
  Side a = sideOf(*t0), b = sideOf(*t1);
  if (a.body && a.body == b.body) return false;
  if (!(a.bits & b.mask) || !(b.bits & a.mask)) return false;
  if (a.trigger || b.trigger) return a.body || b.body;
  return a.dynamic || b.dynamic;
}


PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
  world_.addSubsystem(*this);
  // Components made before the physics existed register now, in creation order.
  for (const auto& o : world_.objects()) {
    if (!o->alive()) continue;
    for (const auto& c : o->components()) {
      if (!c->alive() || !c->created()) continue;
      if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && !b->physics_) add(*b);
      if (auto* k = dynamic_cast<Collider*>(c.get()); k && !k->physics_) add(*k);
      if (auto* j = dynamic_cast<ConfigurableJoint*>(c.get()); j && !j->physics_) add(*j);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  world_.removeSubsystem(*this);
  impl_->releaseAll();
}

void PhysicsWorld::markDirty() { impl_->dirty = true; }

int PhysicsWorld::solverIterations() const { return impl_->dynamics.getSolverInfo().m_numIterations; }

void PhysicsWorld::setSolverIterations(int iterations) {
  if (iterations < 1) {
    logError("solver iterations must be at least 1, got {}", iterations);
    return;
  }
  impl_->dynamics.getSolverInfo().m_numIterations = iterations;
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->dynamics.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  if (!finite(g)) {
    logError("gravity must be finite; keeping {}, {}, {}", gravity().x, gravity().y, gravity().z);
    return;
  }
  impl_->dynamics.setGravity(toBt(g));
  for (auto& b : impl_->bodies) {
    if (b->bt && !b->params.useGravity) b->bt->setGravity(btVector3(0, 0, 0));
  }
}

std::size_t PhysicsWorld::simulatedBodyCount() const {
  return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                [](const auto& b) { return b->simulated(); }));
}

std::size_t PhysicsWorld::simulatedColliderCount() const {
  return static_cast<std::size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(), [](const auto& c) {
    return c->mode != ColliderSlot::Mode::None;
  }));
}

void PhysicsWorld::add(Collider& c) {
  auto slot = std::make_unique<ColliderSlot>();
  slot->c = &c;
  slot->life = c.life();
  slot->seq = impl_->nextSeq++;
  slot->tag.collider = slot.get();
  c.physics_ = this;
  c.slot_ = slot.get();
  impl_->colliders.push_back(std::move(slot));
  impl_->dirty = true;
}

void PhysicsWorld::add(RigidBody& b) {
  auto slot = std::make_unique<BodySlot>();
  slot->rb = &b;
  slot->life = b.life();
  slot->seq = impl_->nextSeq++;
  slot->tag.body = slot.get();
  auto [it, inserted] = impl_->bodyByObject.emplace(&b.object(), slot.get());
  if (!inserted) {
    logWarning("'{}' already has a RigidBody; the second one does nothing", b.object().path());
    slot->duplicate = true;
  }
  b.physics_ = this;
  b.slot_ = slot.get();
  impl_->bodies.push_back(std::move(slot));
  impl_->dirty = true;
}

void PhysicsWorld::add(ConfigurableJoint& j) {
  auto slot = std::make_unique<JointSlot>();
  slot->j = &j;
  slot->life = j.life();
  slot->seq = impl_->nextSeq++;
  j.physics_ = this;
  j.slot_ = slot.get();
  impl_->joints.push_back(std::move(slot));
  impl_->dirty = true;
}

void PhysicsWorld::remove(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  endContacts(c);
  impl_->detachCollider(*s);
  c.physics_ = nullptr;
  c.slot_ = nullptr;
  std::erase_if(impl_->colliders, [&](const auto& p) { return p.get() == s; });
  impl_->dirty = true;
}

void PhysicsWorld::remove(RigidBody& b) {
  BodySlot* s = b.slot_;
  if (!s) return;
  impl_->dropBody(*s);
  auto it = impl_->bodyByObject.find(&b.object());
  if (it != impl_->bodyByObject.end() && it->second == s) impl_->bodyByObject.erase(it);
  b.physics_ = nullptr;
  b.slot_ = nullptr;
  std::erase_if(impl_->bodies, [&](const auto& p) { return p.get() == s; });
  // A duplicate body on the same object takes over.
  for (auto& other : impl_->bodies) {
    if (other->duplicate && &other->rb->object() == &b.object()) {
      other->duplicate = false;
      impl_->bodyByObject[&b.object()] = other.get();
      break;
    }
  }
  impl_->dirty = true;
}

void PhysicsWorld::remove(ConfigurableJoint& j) {
  JointSlot* s = j.slot_;
  if (!s) return;
  impl_->destroyConstraint(*s);
  j.physics_ = nullptr;
  j.slot_ = nullptr;
  std::erase_if(impl_->joints, [&](const auto& p) { return p.get() == s; });
}

void PhysicsWorld::endContacts(Collider& c) {
  if (!c.slot_) return;
  impl_->deliver(impl_->contacts.removeAll(c.slot_->seq));
}

void PhysicsWorld::Impl::releaseAll() {
  for (auto& j : joints) {
    destroyConstraint(*j);
    if (*j->life) {
      j->j->physics_ = nullptr;
      j->j->slot_ = nullptr;
    }
  }
  for (auto& c : colliders) {
    if (c->object) {
      dynamics.removeCollisionObject(c->object.get());
      c->object.reset();
    }
    if (*c->life) {
      c->c->physics_ = nullptr;
      c->c->slot_ = nullptr;
    }
  }
  for (auto& b : bodies) {
    if (b->bt && b->inWorld) dynamics.removeRigidBody(b->bt.get());
    b->bt.reset();
    if (*b->life) {
      b->rb->physics_ = nullptr;
      b->rb->slot_ = nullptr;
    }
  }
  joints.clear();
  bodies.clear();
  colliders.clear();
  bodyByObject.clear();
}


void PhysicsWorld::Impl::sync() {
  dirty = false;
  if (self.layers_.revision() != layersRevision) {
    // Pairs Bullet already holds were filtered with the old matrix: add everything again.
    layersRevision = self.layers_.revision();
    for (auto& b : bodies) b->rebuild = true;
    for (auto& c : colliders) {
      if (c->object) {
        dynamics.removeCollisionObject(c->object.get());
        dynamics.addCollisionObject(c->object.get());
      }
    }
  }
  for (auto& b : bodies) {
    const bool want = !b->duplicate && b->rb->isActiveAndEnabled();
    if (!want) {
      if (b->bt) dropBody(*b);
      continue;
    }
    if (!b->bt) createBody(*b);
    syncParams(*b);
  }
  for (auto& c : colliders) syncCollider(*c);
  for (auto& b : bodies) {
    if (b->bt && b->rebuild) rebuildCompound(*b);
  }
  for (auto& b : bodies) {
    if (b->bt) syncBodyPose(*b);
  }
  for (auto& c : colliders) {
    if (c->mode == ColliderSlot::Mode::Own && c->owner) placeOwnObject(*c);
  }
  for (auto& j : joints) syncJoint(*j);
}

void PhysicsWorld::Impl::createBody(BodySlot& b) {
  b.empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty.get(), btVector3(1, 1, 1));
  b.bt = std::make_unique<btRigidBody>(info);
  b.bt->setUserPointer(&b.tag);
  b.bt->setSleepingThresholds(kSleepLinear, kSleepAngular);
  b.params = {};
  b.rebuild = true;
  b.fresh = true;
  b.inWorld = false;
}

void PhysicsWorld::Impl::syncParams(BodySlot& b) {
  RigidBody& rb = *b.rb;
  BodyParams want{rb.mass, rb.drag, rb.angularDrag, step, rb.useGravity, rb.isKinematic, rb.constraints,
                  rb.automaticCenterOfMass, rb.customCenterOfMass};
  if (rb.transform().lossyScale() != b.scale) b.rebuild = true;
  if (want == b.params) return;
  const BodyParams old = b.params;
  b.params = want;
  if (want.mass != old.mass) {
    if (!(want.mass > 0) || !std::isfinite(want.mass)) {
      logWarning("RigidBody on '{}': mass {} must be positive; using 0.001", rb.object().path(), want.mass);
      b.mass = 0.001f;
    } else {
      b.mass = want.mass;
    }
  }
  if (want.mass != old.mass || want.isKinematic != old.isKinematic || want.automaticCenterOfMass != old.automaticCenterOfMass ||
      want.customCenterOfMass != old.customCenterOfMass || want.useGravity != old.useGravity) {
    b.rebuild = true;
  }
  float lin = bulletDamping(std::isfinite(want.drag) ? want.drag : 0, step);
  float ang = bulletDamping(std::isfinite(want.angularDrag) ? want.angularDrag : 0, step);
  b.bt->setDamping(lin, ang);
  b.bt->setLinearFactor(linearFactor(want.constraints));
  b.bt->setAngularFactor(angularFactor(want.constraints));
  if (want.constraints != old.constraints) {
    b.bt->setLinearVelocity(b.bt->getLinearVelocity() * linearFactor(want.constraints));
    b.bt->setAngularVelocity(b.bt->getAngularVelocity() * angularFactor(want.constraints));
  }
}

void PhysicsWorld::Impl::dropBody(BodySlot& b) {
  if (!b.bt) return;
  if (*b.life) {
    b.rb->velocity_ = toGlm(b.bt->getLinearVelocity());
    b.rb->angularVelocity_ = glm::degrees(toGlm(b.bt->getAngularVelocity()));
  }
  releaseJointsOf(b);
  if (b.inWorld) dynamics.removeRigidBody(b.bt.get());
  b.inWorld = false;
  b.bt.reset();
  b.compound.reset();
  b.empty.reset();
  for (ColliderSlot* c : b.children) {
    c->mode = ColliderSlot::Mode::None;
    c->owner = nullptr;
  }
  b.children.clear();
  // Triggers riding on the body become static or find another body at the next sync.
  for (auto& c : colliders) {
    if (c->owner == &b) detachCollider(*c);
  }
  dirty = true;
}

void PhysicsWorld::Impl::detachCollider(ColliderSlot& s) {
  if (s.mode == ColliderSlot::Mode::Child && s.owner) {
    BodySlot& owner = *s.owner;
    std::erase(owner.children, &s);
    s.mode = ColliderSlot::Mode::None;
    s.owner = nullptr;
    // At once, so the compound never holds a shape that is about to go.
    if (owner.bt) rebuildCompound(owner);
  }
  if (s.object) {
    dynamics.removeCollisionObject(s.object.get());
    s.object.reset();
  }
  s.mode = ColliderSlot::Mode::None;
  s.owner = nullptr;
}

void PhysicsWorld::Impl::buildShape(ColliderSlot& s, const ShapeDesc& desc, const glm::vec3& scale) {
  detail::BuiltShape built = detail::buildShape(*s.c, desc, scale);
  s.shape = std::move(built.shape);
  s.mesh = std::move(built.mesh);
  s.volume = built.volume;
  if (s.shape) s.shape->setUserPointer(&s);
}

void PhysicsWorld::Impl::syncCollider(ColliderSlot& s) {
  using Mode = ColliderSlot::Mode;
  Collider& c = *s.c;
  if (!c.isActiveAndEnabled()) {
    if (s.mode != Mode::None) detachCollider(s);
    return;
  }
  const ShapeDesc desc = c.shape();
  const glm::vec3 scale = c.transform().lossyScale();
  const bool trigger = c.isTrigger;
  const int layer = c.object().layer();
  BodySlot* owner = resolveBody(c);
  if (owner && desc.kind == ShapeDesc::Kind::Mesh) {
    if (!s.warnedMeshOnBody) {
      logWarning("mesh collider on '{}' is under a RigidBody; a mesh can only be static, so it stays static",
                 c.object().path());
      s.warnedMeshOnBody = true;
    }
    owner = nullptr;
  }
  const Mode mode = owner && !trigger ? Mode::Child : Mode::Own;
  const bool shapeChanged = !s.shapeBuilt || desc != s.desc || scale != s.scale;
  if (shapeChanged || mode != s.mode || owner != s.owner || trigger != s.trigger || layer != s.layer) {
    if (s.mode != Mode::None) detachCollider(s);
    if (shapeChanged) buildShape(s, desc, scale);
    s.desc = desc;
    s.scale = scale;
    s.trigger = trigger;
    s.layer = layer;
    s.shapeBuilt = true;
    if (!s.shape) return;
    s.mode = mode;
    s.owner = owner;
    if (owner) s.rel = relativePose(c, owner->rb->transform());
    if (mode == Mode::Child) {
      auto at = std::lower_bound(owner->children.begin(), owner->children.end(), &s,
                                 [](const ColliderSlot* a, const ColliderSlot* b) { return a->seq < b->seq; });
      owner->children.insert(at, &s);
      owner->rebuild = true;
    } else {
      addOwnObject(s);
    }
    return;
  }
  if (s.mode == Mode::Child) {
    Pose rel = relativePose(c, owner->rb->transform());
    if (!near(rel, s.rel)) {
      s.rel = rel;
      owner->rebuild = true;
    }
  } else if (s.mode == Mode::Own) {
    if (s.owner) s.rel = relativePose(c, s.owner->rb->transform());
    else if (s.seenVersion != c.transform().version()) {
      placeOwnObject(s);
      wakeAround(*s.object);
    }
  }
}

void PhysicsWorld::Impl::addOwnObject(ColliderSlot& s) {
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setUserPointer(&s.tag);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Asleep, a static object is skipped by the per-step bounds refresh; pairs still form with
  // anything awake.
  s.object->setActivationState(ISLAND_SLEEPING);
  if (s.owner) {
    // Rides on a body: moved every step, so Bullet must treat it as moving.
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    s.object->setActivationState(DISABLE_DEACTIVATION);
  }
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  placeOwnObject(s);
  dynamics.addCollisionObject(s.object.get());
}

void PhysicsWorld::Impl::placeOwnObject(ColliderSlot& s) {
  Pose p = s.owner && s.owner->bt ? bodyObjectPose(*s.owner) * s.rel : staticPose(*s.c);
  s.object->setWorldTransform(toBt(p));
  s.object->setInterpolationWorldTransform(toBt(p));
  if (s.object->getBroadphaseHandle()) dynamics.updateSingleAabb(s.object.get());
  if (!s.owner) s.seenVersion = s.c->transform().version();
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
  // Sleeping bodies are not tested against static colliders, so one moved into or away from
  // them would go unnoticed until something else woke them.
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (const ObjectTag* tag = tagOf(other); tag && tag->body && !tag->body->kinematic()) other->activate(true);
      return true;
    }
  } waker;
  btVector3 low, high;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
  const btVector3 margin(kContactOffset, kContactOffset, kContactOffset);
  broadphase.aabbTest(low - margin, high + margin, waker);
}

void PhysicsWorld::Impl::rebuildCompound(BodySlot& b) {
  RigidBody& rb = *b.rb;
  Transform& t = rb.transform();
  glm::vec3 v, w;
  if (b.fresh) {
    v = rb.velocity_;
    w = glm::radians(rb.angularVelocity_);
  } else {
    v = toGlm(b.bt->getLinearVelocity());
    w = toGlm(b.bt->getAngularVelocity());
  }
  if (b.inWorld) {
    releaseJointsOf(b);
    dynamics.removeRigidBody(b.bt.get());
    b.inWorld = false;
  }

  // Mass is shared by volume; with no volumes at all, evenly.
  const std::size_t n = b.children.size();
  float totalVolume = 0;
  for (const ColliderSlot* c : b.children) totalVolume += c->volume;
  std::vector<float> masses(n);
  glm::vec3 centre(0);
  for (std::size_t i = 0; i < n; ++i) {
    masses[i] = totalVolume > 0 ? b.mass * b.children[i]->volume / totalVolume : b.mass / static_cast<float>(n);
    centre += masses[i] * b.children[i]->rel.position;
  }
  b.scale = t.lossyScale();
  if (!b.params.automaticCenterOfMass) {
    b.com = finite(rb.customCenterOfMass) ? rb.customCenterOfMass * b.scale : glm::vec3(0);
  } else {
    b.com = n > 0 ? centre / b.mass : glm::vec3(0);
  }

  // Inertia about the centre of mass: each child's own, turned into the body frame, moved by the
  // parallel-axis rule. Bullet takes a diagonal, so the products of inertia are left out.
  glm::mat3 inertia(0);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
  std::uint32_t bits = 0, mask = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ColliderSlot& c = *b.children[i];
    btVector3 local(0, 0, 0);
    c.shape->calculateLocalInertia(masses[i], local);
    glm::mat3 r = glm::mat3_cast(c.rel.rotation);
    glm::mat3 own = r * glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z())) *
                    glm::transpose(r);
    glm::vec3 d = c.rel.position - b.com;
    glm::mat3 shift = masses[i] * (glm::dot(d, d) * glm::mat3(1) - glm::outerProduct(d, d));
    inertia += own + shift;
    compound->addChildShape(toBt(Pose{c.rel.position - b.com, c.rel.rotation}), c.shape.get());
    bits |= Layers::bit(c.layer);
    mask |= self.layers_.collisionMask(c.layer);
  }
  glm::vec3 diag = n > 0 ? glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]) : glm::vec3(0.1f * b.mass);
  diag = glm::max(diag, glm::vec3(1e-6f * b.mass));
  b.layerBits = bits;
  b.layerMask = mask;

  b.bt->setCollisionShape(n > 0 ? static_cast<btCollisionShape*>(compound.get()) : b.empty.get());
  b.compound = std::move(compound);

  int flags = b.bt->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  const bool kinematic = b.params.isKinematic;
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.bt->setMassProps(0, btVector3(0, 0, 0));
    b.bt->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.bt->setMassProps(b.mass, toBt(diag));
    b.bt->forceActivationState(ACTIVE_TAG);
    b.bt->setDeactivationTime(0);
  }
  b.bt->setCollisionFlags(flags);
  b.bt->setFlags(b.params.useGravity ? b.bt->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                     : b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.bt->updateInertiaTensor();

  const btTransform pose = toBt(worldPose(t) * Pose::offset(b.com));
  b.bt->setWorldTransform(pose);
  b.bt->setInterpolationWorldTransform(pose);
  t.localToWorld();
  b.seenVersion = t.version();

  dynamics.addRigidBody(b.bt.get());
  b.inWorld = true;
  if (!b.params.useGravity) b.bt->setGravity(btVector3(0, 0, 0));

  const bool switched = kinematic != b.wasKinematic && !b.fresh;
  if (kinematic || switched) {
    b.bt->setLinearVelocity(btVector3(0, 0, 0));
    b.bt->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.bt->setLinearVelocity(toBt(v) * linearFactor(b.params.constraints));
    b.bt->setAngularVelocity(toBt(w) * angularFactor(b.params.constraints));
  }
  b.bt->setInterpolationLinearVelocity(b.bt->getLinearVelocity());
  b.bt->setInterpolationAngularVelocity(b.bt->getAngularVelocity());
  b.wasKinematic = kinematic;
  b.rebuild = false;
  b.fresh = false;
  ++b.generation;
}

void PhysicsWorld::Impl::syncBodyPose(BodySlot& b) {
  RigidBody& rb = *b.rb;
  Transform& t = rb.transform();
  if (t.version() != b.seenVersion) {
    // Code moved the body (or something above it): it jumps there, keeping its velocity.
    const btTransform pose = toBt(worldPose(t) * Pose::offset(b.com));
    b.bt->setWorldTransform(pose);
    b.bt->setInterpolationWorldTransform(pose);
    if (!b.kinematic()) b.bt->activate(true);
    dynamics.updateSingleAabb(b.bt.get());
    b.seenVersion = t.version();
  }
  b.moving = false;
  if (rb.movePosition_ || rb.moveRotation_) {
    Pose target{rb.movePosition_.value_or(t.position()), glm::normalize(rb.moveRotation_.value_or(t.rotation()))};
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
    if (b.kinematic()) {
      // Only the target is set: Bullet takes the kinematic velocity from the difference.
      b.bt->setWorldTransform(toBt(target * Pose::offset(b.com)));
      b.moving = true;
      b.moveTarget = target;
    } else {
      t.setPositionAndRotation(target.position, target.rotation);
      const btTransform pose = toBt(target * Pose::offset(b.com));
      b.bt->setWorldTransform(pose);
      b.bt->setInterpolationWorldTransform(pose);
      b.bt->activate(true);
      t.localToWorld();
      b.seenVersion = t.version();
    }
  }
}


namespace {

detail::JointParams paramsOf(const ConfigurableJoint& j) {
  detail::JointParams p;
  JointMotion m[6] = {j.xMotion, j.yMotion, j.zMotion, j.angularXMotion, j.angularYMotion, j.angularZMotion};
  std::copy(std::begin(m), std::end(m), std::begin(p.motion));
  p.linearLimit = j.linearLimit;
  p.low = j.lowAngularLimit;
  p.high = j.highAngularLimit;
  p.enableCollision = j.enableCollision;
  p.anchor = j.anchor;
  p.axis = j.axis;
  p.secondaryAxis = j.secondaryAxis;
  p.connectedAnchor = j.connectedAnchor;
  p.autoConfigure = j.autoConfigureConnectedAnchor;
  return p;
}

// The joint frame's rotation in its object: X along `axis`, Y along `secondaryAxis` made
// perpendicular, Z completing them.
glm::quat jointBasis(const ConfigurableJoint& j) {
  glm::vec3 x = normalizeSafe(j.axis);
  glm::vec3 y = normalizeSafe(j.secondaryAxis - x * glm::dot(x, j.secondaryAxis));
  if (x == glm::vec3(0) || y == glm::vec3(0) || !finite(x) || !finite(y)) {
    logWarning("joint on '{}': axis and secondary axis must be two different directions; using X and Y",
               j.object().path());
    return glm::quat(1, 0, 0, 0);
  }
  glm::vec3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// The angle computed in the middle of Bullet's rotation order is only sound within ±90 degrees,
// so the axis with the narrowest range goes there.
RotateOrder rotateOrderFor(const detail::JointParams& p) {
  float range[3];
  for (int i = 0; i < 3; ++i) {
    JointMotion m = p.motion[3 + i];
    range[i] = m == JointMotion::Locked ? 0.f : m == JointMotion::Limited ? std::abs(p.high[i] - p.low[i]) : 360.f;
  }
  if (range[2] < range[1] && range[2] <= range[0]) return RO_XZY;
  if (range[0] < range[1] && range[0] < range[2]) return RO_YXZ;
  return RO_XYZ;
}

int middleAxis(RotateOrder o) { return o == RO_XZY ? 2 : o == RO_YXZ ? 0 : 1; }

}  // namespace

void PhysicsWorld::Impl::syncJoint(JointSlot& s) {
  ConfigurableJoint& j = *s.j;
  BodySlot* own = j.isActiveAndEnabled() ? bodyOf(j.object()) : nullptr;
  if (j.isActiveAndEnabled() && !own && !s.warned) {
    logWarning("joint on '{}' needs an active RigidBody on its own object; it does nothing until it has one",
               j.object().path());
    s.warned = true;
  }
  if (own) s.warned = false;
  RigidBody* conn = j.connectedBody.get();
  BodySlot* connected = conn && conn->slot_ && conn->slot_->simulated() ? conn->slot_ : nullptr;
  bool want = own && (!conn || connected);
  if (want && connected == own) {
    if (!s.warned) logWarning("joint on '{}' is connected to its own body; it does nothing", j.object().path());
    s.warned = true;
    want = false;
  }
  const detail::JointParams p = paramsOf(j);
  const std::uint64_t connSeq = connected ? connected->seq : 0;
  if (s.configured && (connSeq != s.configuredWith || p.anchor != s.params.anchor || p.axis != s.params.axis ||
                       p.secondaryAxis != s.params.secondaryAxis || p.autoConfigure != s.params.autoConfigure ||
                       p.connectedAnchor != s.params.connectedAnchor)) {
    s.reconfigure = true;
  }
  if (s.constraint && (!want || own != s.own || connected != s.connected || own->generation != s.ownGeneration ||
                       (connected && connected->generation != s.connectedGeneration) || !(p == s.params) ||
                       s.reconfigure)) {
    destroyConstraint(s);
  }
  if (want && !s.constraint) buildJoint(s, *own, connected);
}

void PhysicsWorld::Impl::buildJoint(JointSlot& s, BodySlot& own, BodySlot* connected) {
  ConfigurableJoint& j = *s.j;
  const detail::JointParams p = paramsOf(j);
  const Transform& ot = own.rb->transform();
  const Pose ownFrame{finite(j.anchor) ? j.anchor * ot.lossyScale() : glm::vec3(0), jointBasis(j)};
  if (!s.configured || s.reconfigure) {
    const Pose world = worldPose(ot) * ownFrame;
    if (connected) {
      const Transform& ct = connected->rb->transform();
      s.connectedFrame = worldPose(ct).inverse() * world;
      if (!p.autoConfigure) s.connectedFrame.position = j.connectedAnchor * ct.lossyScale();
    } else {
      s.connectedFrame = world;
      if (!p.autoConfigure) s.connectedFrame.position = j.connectedAnchor;
    }
    s.configured = true;
    s.reconfigure = false;
    s.configuredWith = connected ? connected->seq : 0;
  }
  // Bullet measures body B relative to body A; this body is B so the limits read as its turn
  // relative to the connected one.
  const btTransform frameB = toBt(Pose::offset(-own.com) * ownFrame);
  const btTransform frameA = toBt(connected ? Pose::offset(-connected->com) * s.connectedFrame : s.connectedFrame);
  btRigidBody& a = connected ? *connected->bt : btTypedConstraint::getFixedBody();
  const RotateOrder order = rotateOrderFor(p);
  s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, *own.bt, frameA, frameB, order);

  auto limits = [](JointMotion m, float low, float high) -> std::pair<float, float> {
    if (m == JointMotion::Locked) return {0.f, 0.f};
    if (m == JointMotion::Free) return {1.f, -1.f};  // lower above upper: free
    return {std::min(low, high), std::max(low, high)};
  };
  const float lin = std::abs(std::isfinite(p.linearLimit) ? p.linearLimit : 0.f);
  for (int i = 0; i < 3; ++i) {
    auto [lo, hi] = limits(p.motion[i], -lin, lin);
    s.constraint->setLimit(i, lo, hi);
  }
  const int middle = middleAxis(order);
  for (int i = 0; i < 3; ++i) {
    float low = std::isfinite(p.low[i]) ? p.low[i] : 0.f, high = std::isfinite(p.high[i]) ? p.high[i] : 0.f;
    if (low > high && p.motion[3 + i] == JointMotion::Limited) {
      logWarning("joint on '{}': angular limit {} has its low {} above its high {}; swapped", j.object().path(), i, low,
                 high);
    }
    auto [lo, hi] = limits(p.motion[3 + i], glm::radians(low), glm::radians(high));
    if (i == middle && lo <= hi) {
      const float edge = glm::radians(85.f);
      lo = std::clamp(lo, -edge, edge);
      hi = std::clamp(hi, -edge, edge);
    }
    s.constraint->setLimit(3 + i, lo, hi);
  }
  for (int i = 0; i < 6; ++i) s.constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
  dynamics.addConstraint(s.constraint.get(), !p.enableCollision);
  own.bt->activate(true);
  if (connected) connected->bt->activate(true);
  s.own = &own;
  s.connected = connected;
  s.ownGeneration = own.generation;
  s.connectedGeneration = connected ? connected->generation : 0;
  s.params = p;
}

void PhysicsWorld::Impl::destroyConstraint(JointSlot& s) {
  if (s.constraint) dynamics.removeConstraint(s.constraint.get());
  s.constraint.reset();
  s.own = nullptr;
  s.connected = nullptr;
}

void PhysicsWorld::Impl::releaseJointsOf(const BodySlot& b) {
  for (auto& j : joints) {
    if (j->constraint && (j->own == &b || j->connected == &b)) destroyConstraint(*j);
  }
}


void PhysicsWorld::simulate(float step) {
  if (!(step > 0) || !std::isfinite(step)) return;
  Impl& m = *impl_;
  if (step != m.step) {
    m.step = step;
    m.dirty = true;
  }
  m.sync();
  beforeStep_();
  if (m.dirty) m.sync();
  m.applyForces();
  m.dynamics.stepSimulation(step, 0, step);
  m.writeBack();
  for (auto& c : m.colliders) {
    if (c->mode == ColliderSlot::Mode::Own && c->owner && c->owner->bt) m.placeOwnObject(*c);
  }
  const std::map<PairKey, FoundPair> found = m.findContacts();
  m.deliver(m.contacts.update(found));
}

void PhysicsWorld::Impl::applyForces() {
  for (auto& bp : bodies) {
    BodySlot& b = *bp;
    if (!b.bt) continue;
    RigidBody::Pending p = b.rb->pending_;
    b.rb->pending_ = {};
    if (b.kinematic()) {
      b.stepVelocity = toGlm(b.bt->getLinearVelocity());
      continue;
    }
    const btVector3 lf = b.bt->getLinearFactor(), af = b.bt->getAngularFactor();
    const bool any = p.force != glm::vec3(0) || p.torque != glm::vec3(0) || p.impulse != glm::vec3(0) ||
                     p.angularImpulse != glm::vec3(0) || p.velocityChange != glm::vec3(0) ||
                     p.angularVelocityChange != glm::vec3(0) || p.angularAcceleration != glm::vec3(0);
    if (any) {
      b.bt->activate(true);
      b.bt->applyCentralForce(toBt(p.force));
      b.bt->applyTorque(toBt(p.torque));
      b.bt->applyCentralImpulse(toBt(p.impulse));
      b.bt->applyTorqueImpulse(toBt(p.angularImpulse));
      b.bt->setAngularVelocity(b.bt->getAngularVelocity() +
                               toBt(p.angularVelocityChange + p.angularAcceleration * step) * af);
      b.bt->setLinearVelocity(b.bt->getLinearVelocity() + toBt(p.velocityChange) * lf);
    }
    // Velocity along a frozen axis may have been set before the axis froze, or by code.
    b.bt->setLinearVelocity(b.bt->getLinearVelocity() * lf);
    b.bt->setAngularVelocity(b.bt->getAngularVelocity() * af);
    b.stepVelocity = toGlm(b.bt->getLinearVelocity());
  }
}

void PhysicsWorld::Impl::writeBack() {
  struct Entry {
    int depth;
    std::uint64_t seq;
    BodySlot* body;
  };
  std::vector<Entry> order;
  for (auto& b : bodies) {
    if (b->bt) order.push_back({depth(b->rb->transform()), b->seq, b.get()});
  }
  // Parents first, so a child body's world pose is written against its parent's new one.
  std::sort(order.begin(), order.end(),
            [](const Entry& a, const Entry& b) { return a.depth != b.depth ? a.depth < b.depth : a.seq < b.seq; });
  for (const Entry& e : order) {
    BodySlot& b = *e.body;
    Transform& t = b.rb->transform();
    if (b.kinematic()) {
      if (b.moving) t.setPositionAndRotation(b.moveTarget.position, b.moveTarget.rotation);
      continue;
    }
    const Pose p = bodyObjectPose(b);
    if (p.position != t.position() || p.rotation != t.rotation()) t.setPositionAndRotation(p.position, p.rotation);
  }
  for (const Entry& e : order) {
    Transform& t = e.body->rb->transform();
    t.localToWorld();
    e.body->seenVersion = t.version();
    e.body->moving = false;
  }
}

std::map<PairKey, FoundPair> PhysicsWorld::Impl::findContacts() const {
  std::map<PairKey, FoundPair> found;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const ObjectTag* t0 = tagOf(o0);
    const ObjectTag* t1 = tagOf(o1);
    if (!t0 || !t1) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kContactOffset) continue;
      const ColliderSlot* c0 = hitCollider(o0, pt.m_index0);
      const ColliderSlot* c1 = hitCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !*c0->life || !*c1->life) continue;
      const bool swap = c1->seq < c0->seq;
      const ColliderSlot* a = swap ? c1 : c0;
      const ColliderSlot* b = swap ? c0 : c1;
      const PairKey key{a->seq, b->seq};
      auto [it, inserted] = found.try_emplace(key);
      FoundPair& f = it->second;
      if (inserted) {
        f.a = a->c;
        f.b = b->c;
        f.trigger = a->trigger || b->trigger;
        const glm::vec3 va = a->owner ? a->owner->stepVelocity : glm::vec3(0);
        const glm::vec3 vb = b->owner ? b->owner->stepVelocity : glm::vec3(0);
        f.relativeVelocity = va - vb;
      }
      // The manifold's normal points from body 1 to body 0: towards c0.
      const glm::vec3 n = toGlm(pt.m_normalWorldOnB);
      const glm::vec3 at = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
      f.points.push_back({at, swap ? -n : n, pt.getDistance(), a->c, b->c});
    }
  }
  return found;
}

void PhysicsWorld::Impl::deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    switch (e.phase) {
      case ContactPhase::Exit:
        if (e.toA) deliverSide(e, *a, *b, true);
        if (e.toB && e.a && e.b) deliverSide(e, *b, *a, false);
        break;
      case ContactPhase::Enter:
        // Each side is marked before its hooks run: a hook that disables a collider makes exactly
        // the sides that heard the enter hear the exit.
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled() || !contacts.announce(e.key, true)) break;
        deliverSide(e, *a, *b, true);
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled() || !contacts.announce(e.key, false)) break;
        deliverSide(e, *b, *a, false);
        break;
      case ContactPhase::Stay:
        if (!contacts.announced(e.key) || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) break;
        deliverSide(e, *a, *b, true);
        if (!contacts.announced(e.key)) break;
        deliverSide(e, *b, *a, false);
        break;
    }
  }
}

void PhysicsWorld::Impl::deliverSide(const ContactEvent& e, Collider& self, Collider& other, bool first) {
  Collision collision;
  if (!e.trigger) {
    collision.collider = &other;
    collision.rigidBody = other.attachedRigidbody();
    if (e.found) {
      collision.relativeVelocity = first ? e.found->relativeVelocity : -e.found->relativeVelocity;
      collision.contacts.reserve(e.found->points.size());
      for (const ContactPoint& p : e.found->points) {
        collision.contacts.push_back(
            first ? p : ContactPoint{p.point, -p.normal, p.separation, p.otherCollider, p.thisCollider});
      }
    }
  }
  Object* targets[2] = {&self.object(), nullptr};
  if (RigidBody* body = self.attachedRigidbody(); body && &body->object() != &self.object()) targets[1] = &body->object();
  for (Object* target : targets) {
    if (!target) continue;
    // A hook may add or destroy components; run over the list as it was.
    std::vector<std::pair<Component*, std::shared_ptr<bool>>> list;
    for (const auto& c : target->components()) list.emplace_back(c.get(), c->life());
    for (auto& [c, life] : list) {
      if (!*life || !c->isActiveAndEnabled()) continue;
      switch (e.phase) {
        case ContactPhase::Enter:
          e.trigger ? c->onTriggerEnter(other) : c->onCollisionEnter(collision);
          break;
        case ContactPhase::Stay:
          e.trigger ? c->onTriggerStay(other) : c->onCollisionStay(collision);
          break;
        case ContactPhase::Exit:
          e.trigger ? c->onTriggerExit(other) : c->onCollisionExit(collision);
          break;
      }
    }
  }
}


void PhysicsWorld::Impl::fillHit(RaycastHit& hit, const ColliderSlot& s, const glm::vec3& point, const glm::vec3& normal,
                                 float distance, int triangle) const {
  hit.point = point;
  hit.normal = normalizeSafe(normal);
  hit.distance = distance;
  hit.collider = s.c;
  hit.rigidBody = s.owner ? s.owner->rb : nullptr;
  hit.triangleIndex = -1;
  hit.textureCoord = glm::vec2(0);
  if (s.mesh && s.object && triangle >= 0) {
    hit.triangleIndex = triangle;
    const Pose inv = toPose(s.object->getWorldTransform()).inverse();
    hit.textureCoord =
        detail::meshTextureCoord(static_cast<const MeshCollider&>(*s.c), *s.mesh, triangle, inv.apply(point));
  }
}

namespace {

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
  length = std::min(maxDistance, kLongestRay);
  return length > 0;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::Impl::cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 float radius, const QueryFilter& filter, bool nearestOnly) {
  glm::vec3 unit;
  float length;
  if (!validRay(origin, direction, maxDistance, unit, length)) return {};
  if (dirty) sync();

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

    Candidates(const Impl& i, const QueryFilter& f, bool nearest, const btVector3& a, const btVector3& b, float r)
        : impl(i), filter(f), nearestOnly(nearest), from(a), to(b), radius(r), ball(std::max(r, 1e-4f)) {
      const btVector3 dir = (b - a).normalized();
      for (int k = 0; k < 3; ++k) {
        m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
        m_signs[k] = m_rayDirectionInverse[k] < 0;
      }
      m_lambda_max = dir.dot(b - a);
    }
    void add(const ColliderSlot& s, float fraction, const btVector3& normal, const btVector3& point, int triangle) {
      if (nearestOnly) {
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
      const btTransform inv = place.inverse();
      if (const auto hit = detail::sweepPrimitive(shape, toGlm(inv * from), toGlm(inv * to), radius, exact)) {
        const btVector3 n = place.getBasis() * toBt(hit->normal);
        add(s, hit->fraction, n, touch(hit->fraction, n), -1);
      }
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
          point = r.m_hitPointLocal;
          triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
          return m_closestHitFraction;
        }
      } nearest;
      btCollisionWorld::objectQuerySingle(&ball, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(&o), &shape, place, nearest, 0);
      if (nearest.hasHit()) add(s, nearest.fraction, nearest.normal, nearest.point, s.mesh ? nearest.triangle : -1);
    }
    bool process(const btBroadphaseProxy* proxy) override {
      if (!impl.proxyVisible(proxy, filter)) return true;
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const ObjectTag* tag = tagOf(o);
      if (const ColliderSlot* s = tag->collider) {
        shape(*s, *o, *o->getCollisionShape(), o->getWorldTransform());
      } else if (const BodySlot* b = tag->body; b && b->compound && o->getCollisionShape() == b->compound.get()) {
        for (int i = 0; i < b->compound->getNumChildShapes() && static_cast<std::size_t>(i) < b->children.size(); ++i) {
          const ColliderSlot& s = *b->children[static_cast<std::size_t>(i)];
          if (!impl.visible(s, filter)) continue;
          shape(s, *o, *b->compound->getChildShape(i), o->getWorldTransform() * b->compound->getChildTransform(i));
        }
      }
      return true;
    }
  };
  const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
  Candidates candidates(*this, filter, nearestOnly, from, to, radius);
  const btVector3 grow(radius, radius, radius);
  broadphase.rayTest(from, to, candidates, -grow, grow);
  std::stable_sort(candidates.hits.begin(), candidates.hits.end(), [](const RawHit& a, const RawHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot->seq < b.slot->seq;
  });
  std::vector<RaycastHit> out;
  out.reserve(candidates.hits.size());
  for (const RawHit& h : candidates.hits) {
    RaycastHit hit;
    fillHit(hit, *h.slot, h.point, h.normal, h.fraction * length, h.triangle);
    out.push_back(hit);
  }
  return out;
}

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

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
  return impl_->cast(origin, direction, maxDistance, 0, filter, false);
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, const QueryFilter& filter) {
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
