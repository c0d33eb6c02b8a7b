#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using detail::BodyParams;
using detail::BodySlot;
using detail::ColliderSlot;
using detail::JointSlot;
using detail::Pose;
using detail::toBt;
using detail::toGlm;
using detail::worldPose;

namespace {

bool near(const Pose& a, const Pose& b) {
  const glm::vec3 d = a.position - b.position;
  return glm::dot(d, d) < 1e-10f && std::abs(glm::dot(a.rotation, b.rotation)) >= 1 - 1e-7f;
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
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
  const auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
  if (!sa || !sb || !sa->c || !sb->c || !sa->c->physics()) return true;
  return sa->c->physics()->layers().collides(sa->layer, sb->layer);
}

// The simulated bodies, parents before children, so a child's world pose is always written
// against its parent's new one.
std::vector<BodySlot*> parentsFirst(const std::vector<std::unique_ptr<BodySlot>>& bodies) {
  struct Entry {
    int depth;
    std::uint64_t seq;
    BodySlot* body;
  };
  std::vector<Entry> order;
  for (const auto& b : bodies) {
    if (b->bt) order.push_back({depth(b->rb->transform()), b->seq, b.get()});
  }
  std::sort(order.begin(), order.end(),
            [](const Entry& a, const Entry& b) { return a.depth != b.depth ? a.depth < b.depth : a.seq < b.seq; });
  std::vector<BodySlot*> out;
  out.reserve(order.size());
  for (const Entry& e : order) out.push_back(e.body);
  return out;
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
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

PhysicsWorld::~PhysicsWorld() { impl_->releaseAll(); }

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
  impl_->queue(*slot);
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
  impl_->unwatch(*s);
  if (s->queued) std::erase(impl_->queued, s);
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

void PhysicsWorld::changed(Collider& c) {
  if (c.slot_) impl_->queue(*c.slot_);
}

void PhysicsWorld::teleport(RigidBody& rb) {
  BodySlot* b = rb.slot_;
  if (!b || !b->simulated()) return;
  Transform& t = rb.transform();
  const Pose pose = worldPose(t);
  const btTransform placed = toBt(pose * Pose::offset(b->com));
  b->bt->setWorldTransform(placed);
  b->bt->setInterpolationWorldTransform(placed);
  if (!b->kinematic()) b->bt->activate(true);
  if (b->inWorld) impl_->dynamics.updateSingleAabb(b->bt.get());
  t.localToWorld();
  b->seenVersion = t.version();
  b->shownVersion = t.version();
  b->previous = b->current = pose;
  for (ColliderSlot* rider : b->riders) impl_->placeOwnObject(*rider);
}

void PhysicsWorld::Impl::queue(ColliderSlot& s) {
  if (s.queued) return;
  s.queued = true;
  queued.push_back(&s);
}

void PhysicsWorld::Impl::queueTree(const Object& o) {
  for (const auto& c : o.components()) {
    if (auto* k = dynamic_cast<Collider*>(c.get()); k && k->alive() && k->slot_) queue(*k->slot_);
  }
  for (const Transform* child : o.transform().children()) queueTree(child->object());
}

void PhysicsWorld::Impl::watch(ColliderSlot& s) {
  if (s.watched) return;
  s.watched = true;
  Transform& t = s.c->transform();
  std::unique_ptr<Watch>& w = watches[&t.object()];
  if (!w) {
    w = std::make_unique<Watch>();
    w->impl = this;
    w->transform = &t;
    t.setWatcher(w.get());
  }
  w->colliders.push_back(&s);
}

void PhysicsWorld::Impl::unwatch(ColliderSlot& s) {
  if (!s.watched) return;
  s.watched = false;
  auto it = watches.find(&s.c->object());
  if (it == watches.end()) return;
  std::erase(it->second->colliders, &s);
  if (it->second->colliders.empty()) {
    it->second->transform->setWatcher(nullptr);
    watches.erase(it);
  }
}

void PhysicsWorld::Impl::releaseAll() {
  for (auto& [object, w] : watches) w->transform->setWatcher(nullptr);
  watches.clear();
  queued.clear();
  for (auto& j : joints) {
    destroyConstraint(*j);
    if (Lives::live(j->life)) {
      j->j->physics_ = nullptr;
      j->j->slot_ = nullptr;
    }
  }
  for (auto& c : colliders) {
    if (c->object) {
      dynamics.removeCollisionObject(c->object.get());
      c->object.reset();
    }
    if (Lives::live(c->life)) {
      c->c->physics_ = nullptr;
      c->c->slot_ = nullptr;
    }
  }
  for (auto& b : bodies) {
    if (b->bt && b->inWorld) dynamics.removeRigidBody(b->bt.get());
    b->bt.reset();
    if (Lives::live(b->life)) {
      b->rb->physics_ = nullptr;
      b->rb->slot_ = nullptr;
    }
  }
  joints.clear();
  bodies.clear();
  colliders.clear();
  bodyByObject.clear();
}

void PhysicsWorld::Impl::sync(bool stepping) {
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
    if (!b->bt) {
      createBody(*b);
      // Colliders below that were static, or belonged to a body further up, belong to it now.
      queueTree(b->rb->object());
    }
    syncParams(*b);
  }
  // The colliders on bodies follow their bodies' parts, which move every step; the static ones
  // are looked at only when they were told of a change.
  std::vector<ColliderSlot*> look;
  for (auto& b : bodies) {
    look.insert(look.end(), b->children.begin(), b->children.end());
    look.insert(look.end(), b->riders.begin(), b->riders.end());
  }
  for (ColliderSlot* s : queued) s->queued = false;
  look.insert(look.end(), queued.begin(), queued.end());
  queued.clear();
  // In registration order whatever order the notices came in, so Bullet is handed the same
  // changes in the same order on every run.
  std::sort(look.begin(), look.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->seq < b->seq; });
  look.erase(std::unique(look.begin(), look.end()), look.end());
  for (ColliderSlot* s : look) syncCollider(*s);
  for (auto& b : bodies) {
    if (b->bt && b->rebuild) rebuildCompound(*b);
  }
  for (auto& b : bodies) {
    if (b->bt) syncBodyPose(*b, stepping);
  }
  for (auto& b : bodies) {
    for (ColliderSlot* rider : b->riders) placeOwnObject(*rider);
  }
  for (auto& j : joints) syncJoint(*j);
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
  b.bt->setLinearFactor(detail::linearFactor(want.constraints));
  b.bt->setAngularFactor(detail::angularFactor(want.constraints));
  if (want.constraints != old.constraints) {
    b.bt->setLinearVelocity(b.bt->getLinearVelocity() * detail::linearFactor(want.constraints));
    b.bt->setAngularVelocity(b.bt->getAngularVelocity() * detail::angularFactor(want.constraints));
  }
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
  if (s.owner) std::erase(s.owner->riders, &s);
  if (s.object) {
    dynamics.removeCollisionObject(s.object.get());
    s.object.reset();
  }
  s.mode = ColliderSlot::Mode::None;
  s.owner = nullptr;
}

void PhysicsWorld::Impl::syncCollider(ColliderSlot& s) {
  using Mode = ColliderSlot::Mode;
  Collider& c = *s.c;
  if (!c.isActiveAndEnabled()) {
    if (s.mode != Mode::None) detachCollider(s);
    unwatch(s);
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
  // Only a static collider needs to hear of moves; one on a body is looked at every step.
  if (owner) unwatch(s);
  else watch(s);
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
      if (owner) owner->riders.push_back(&s);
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
    if (s.owner) {
      s.rel = relativePose(c, s.owner->rb->transform());
    } else if (!near(staticPose(c), s.placed)) {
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
  const Pose p = s.owner && s.owner->bt ? bodyObjectPose(*s.owner) * s.rel : staticPose(*s.c);
  s.object->setWorldTransform(toBt(p));
  s.object->setInterpolationWorldTransform(toBt(p));
  if (s.object->getBroadphaseHandle()) dynamics.updateSingleAabb(s.object.get());
  if (!s.owner) s.placed = p;
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
  // Sleeping bodies are not tested against static colliders, so one moved into or away from
  // them would go unnoticed until something else woke them.
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (const detail::ObjectTag* tag = detail::tagOf(other); tag && tag->body && !tag->body->kinematic()) {
        other->activate(true);
      }
      return true;
    }
  } waker;
  btVector3 low, high;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
  const btVector3 margin(kContactOffset, kContactOffset, kContactOffset);
  broadphase.aabbTest(low - margin, high + margin, waker);
}

bool PhysicsWorld::Impl::showsInterpolated(const BodySlot& b) const {
  return showing && b.rb->transform().version() == b.shownVersion;
}

void PhysicsWorld::Impl::syncBodyPose(BodySlot& b, bool stepping) {
  RigidBody& rb = *b.rb;
  Transform& t = rb.transform();
  if (t.version() != b.seenVersion && !showsInterpolated(b)) {
    // Code moved the body (or something above it): it jumps there, keeping its velocity, and
    // forgets the motion that led to where it was.
    const Pose pose = worldPose(t);
    const btTransform placed = toBt(pose * Pose::offset(b.com));
    b.bt->setWorldTransform(placed);
    b.bt->setInterpolationWorldTransform(placed);
    if (!b.kinematic()) b.bt->activate(true);
    dynamics.updateSingleAabb(b.bt.get());
    b.seenVersion = t.version();
    b.previous = b.current = pose;
  }
  // Sweeps belong to a step: a query between steps leaves them for it.
  if (stepping && (rb.movePosition_ || rb.moveRotation_)) {
    const Pose from = worldPose(t);
    Pose target{rb.movePosition_.value_or(from.position), glm::normalize(rb.moveRotation_.value_or(from.rotation))};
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
      b.previous = b.current = target;
    }
  }
}

void PhysicsWorld::beginPhysicsStep() { impl_->restoreSimulated(); }

void PhysicsWorld::simulate(float step) {
  if (!(step > 0) || !std::isfinite(step)) return;
  Impl& m = *impl_;
  if (step != m.step) {
    m.step = step;
    m.dirty = true;
  }
  m.sync(true);
  beforeStep_();
  if (m.dirty || !m.queued.empty()) m.sync(true);
  m.applyForces();
  for (auto& b : m.bodies) {
    if (b->bt) b->previous = b->kinematic() ? worldPose(b->rb->transform()) : m.bodyObjectPose(*b);
  }
  m.dynamics.stepSimulation(step, 0, step);
  m.writeBack();
  for (auto& b : m.bodies) {
    for (ColliderSlot* rider : b->riders) m.placeOwnObject(*rider);
  }
  const std::map<detail::PairKey, detail::FoundPair> found = m.findContacts();
  m.deliver(m.contacts.update(found));
}

void PhysicsWorld::endPhysicsSteps(float fraction) { impl_->showInterpolated(fraction); }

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
  const std::vector<BodySlot*> order = parentsFirst(bodies);
  for (BodySlot* body : order) {
    BodySlot& b = *body;
    Transform& t = b.rb->transform();
    if (b.kinematic()) {
      if (b.moving) {
        t.setPositionAndRotation(b.moveTarget.position, b.moveTarget.rotation);
      } else if (const Pose carried = worldPose(t); !near(carried, bodyObjectPose(b))) {
        // A body above it moved it (it rides on a carrier). Only the target is set, as for a
        // sweep: the next step starts there and gives it the carrier's speed, so what it touches
        // meets it where it is shown rather than where the carrier left it.
        b.bt->setWorldTransform(toBt(carried * Pose::offset(b.com)));
        dynamics.updateSingleAabb(b.bt.get());
      }
      continue;
    }
    const Pose p = bodyObjectPose(b);
    if (p.position != t.position() || p.rotation != t.rotation()) t.setPositionAndRotation(p.position, p.rotation);
  }
  for (BodySlot* b : order) {
    Transform& t = b->rb->transform();
    t.localToWorld();
    b->seenVersion = t.version();
    b->moving = false;
    b->current = worldPose(t);
    b->stepped = true;
  }
}

void PhysicsWorld::Impl::showInterpolated(float fraction) {
  const std::vector<BodySlot*> order = parentsFirst(bodies);
  // A transform whose version moved on since the physics last wrote or showed it was placed by
  // code meanwhile (a routine after the step, a frame hook), and keeps that place. Told apart
  // before any pose is written, since writing a parent's changes its children's versions too.
  std::vector<bool> movedByCode(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const BodySlot& b = *order[i];
    movedByCode[i] = b.rb->transform().version() != (showing ? b.shownVersion : b.seenVersion);
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    BodySlot& b = *order[i];
    if (!b.rb->interpolate || !b.stepped || movedByCode[i]) continue;
    const glm::vec3 position = glm::mix(b.previous.position, b.current.position, fraction);
    b.rb->transform().setPositionAndRotation(position, slerp(b.previous.rotation, b.current.rotation, fraction));
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!movedByCode[i]) order[i]->shownVersion = order[i]->rb->transform().version();
  }
  showing = true;
}

void PhysicsWorld::Impl::restoreSimulated() {
  if (!showing) return;
  const std::vector<BodySlot*> order = parentsFirst(bodies);
  std::vector<bool> movedByCode(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) movedByCode[i] = !showsInterpolated(*order[i]);
  showing = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    BodySlot& b = *order[i];
    if (b.rb->interpolate && b.stepped && !movedByCode[i]) {
      b.rb->transform().setPositionAndRotation(b.current.position, b.current.rotation);
    }
  }
  // Putting poses back is no move either; one that code made is, and the sync takes it.
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (movedByCode[i]) continue;
    Transform& t = order[i]->rb->transform();
    t.localToWorld();
    order[i]->seenVersion = t.version();
  }
}

}  // namespace engine
