// Compound bodies: a body's colliders as one Bullet shape, the body's mass shared over them, its
// inertia and centre of mass.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/ShapeFactory.h"

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::Pose;
using detail::toBt;
using detail::toGlm;

namespace {

// Below these (metres per second, radians per second) a body may fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

}  // namespace

// Makes a placeholder with mass 1 on an empty shape, outside the world. The `rebuild` and `fresh`
// flags leave the real shape, mass, pose and velocity to rebuildCompound.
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
  b.stepped = false;
}

// Saves the velocities to the component if it still lives, then takes the Bullet body down. Joints
// and the world point to the body, so they let go first; the body points to its shapes, so it is
// destroyed before them.
void PhysicsWorld::Impl::dropBody(BodySlot& b) {
  if (!b.bt) return;
  if (Lives::live(b.life)) {
    b.rb->velocity_ = toGlm(b.bt->getLinearVelocity());
    b.rb->angularVelocity_ = glm::degrees(toGlm(b.bt->getAngularVelocity()));
  }
  releaseJointsOf(b);
  if (b.inWorld) dynamics.removeRigidBody(b.bt.get());
  b.inWorld = false;
  b.bt.reset();
  b.compound.reset();
  b.empty.reset();
  // Its colliders become static, or find another body, at the next sync.
  for (ColliderSlot* c : b.children) {
    c->mode = ColliderSlot::Mode::None;
    c->owner = nullptr;
    queue(*c);
  }
  b.children.clear();
  // Looping over a copy stays valid even if detachCollider changes b.riders.
  const std::vector<ColliderSlot*> riders = b.riders;
  for (ColliderSlot* c : riders) {
    detachCollider(*c);
    queue(*c);
  }
  dirty = true;
}

void PhysicsWorld::Impl::buildShape(ColliderSlot& s, const ShapeDesc& desc, const glm::vec3& scale) {
  detail::BuiltShape built = detail::buildShape(*s.c, desc, scale);
  // Shape before mesh: the old shape is destroyed while the triangle data it reads still exists.
  s.shape = std::move(built.shape);
  s.mesh = std::move(built.mesh);
  s.volume = built.volume;
  if (s.shape) s.shape->setUserPointer(&s);
}

// Rebuilds shape, mass, centre of mass and inertia from b.children and puts the body back with its
// pose and, unless kinematic or just switched, its velocity. The children need their shapes and
// `rel` ready, and b.mass must not be zero because it is a divisor.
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
  // Where the body is: a pose shown between steps is not where it is simulated.
  const Pose at = showsInterpolated(b) ? b.current : detail::worldPose(t);
  // Bullet chooses static or dynamic handling when a body is added, so the body leaves the world
  // before its flags and mass change.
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
    // With b.mass 10 and volumes 1 and 3 the masses are 2.5 and 7.5; if those children sit at x =
    // 0 and x = 4, the centre is 30 / 10 = 3.
    masses[i] = totalVolume > 0 ? b.mass * b.children[i]->volume / totalVolume : b.mass / static_cast<float>(n);
    centre += masses[i] * b.children[i]->rel.position;
  }
  b.scale = t.lossyScale();
  if (!b.params.automaticCenterOfMass) {
    // The custom centre is in the object's scaled space while the body frame has no scale, hence
    // the product. A value that is not finite falls back to the object's origin.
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
    // A mass of 2 at d = (3, 0, 0) adds nothing about x and 2 * 9 = 18 about y and z.
    glm::mat3 shift = masses[i] * (glm::dot(d, d) * glm::mat3(1) - glm::outerProduct(d, d));
    inertia += own + shift;
    // Bullet takes the shape's origin as the centre of mass, so the children shift by -com. Adding
    // them in order keeps child indices equal to indices in b.children.
    compound->addChildShape(toBt(Pose{c.rel.position - b.com, c.rel.rotation}), c.shape.get());
    bits |= Layers::bit(c.layer);
    mask |= self.layers_.collisionMask(c.layer);
  }
  glm::vec3 diag = n > 0 ? glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]) : glm::vec3(0.1f * b.mass);
  // Bullet reads a zero moment as infinite inertia, which would stop rotation about that axis; the
  // floor keeps each moment above zero.
  diag = glm::max(diag, glm::vec3(1e-6f * b.mass));
  b.layerBits = bits;
  b.layerMask = mask;

  // The body gets its new shape before the next line frees the old compound, so it is not left
  // pointing at a destroyed one.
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
  // setMassProps with mass 0 also raises the static flag. Writing the flags after it leaves a
  // kinematic body marked kinematic only.
  b.bt->setCollisionFlags(flags);
  b.bt->setFlags(b.params.useGravity ? b.bt->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                     : b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.bt->updateInertiaTensor();

  // Bullet's transform places the centre of mass, not the object: an unrotated object at (0, 1, 0)
  // with com (0, 0, 2) goes in at (0, 1, 2).
  const btTransform pose = toBt(at * Pose::offset(b.com));
  b.bt->setWorldTransform(pose);
  b.bt->setInterpolationWorldTransform(pose);
  t.localToWorld();
  b.seenVersion = t.version();
  if (b.fresh) b.previous = b.current = at;

  dynamics.addRigidBody(b.bt.get());
  b.inWorld = true;
  // addRigidBody skips setting gravity on such a body, so a value left from when gravity was on
  // has to be cleared here.
  if (!b.params.useGravity) b.bt->setGravity(btVector3(0, 0, 0));

  const bool switched = kinematic != b.wasKinematic && !b.fresh;
  if (kinematic || switched) {
    b.bt->setLinearVelocity(btVector3(0, 0, 0));
    b.bt->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // Frozen axes lose their velocity: with PositionY frozen, (1, 2, 3) becomes (1, 0, 3).
    b.bt->setLinearVelocity(toBt(v) * detail::linearFactor(b.params.constraints));
    b.bt->setAngularVelocity(toBt(w) * detail::angularFactor(b.params.constraints));
  }
  b.bt->setInterpolationLinearVelocity(b.bt->getLinearVelocity());
  b.bt->setInterpolationAngularVelocity(b.bt->getAngularVelocity());
  b.wasKinematic = kinematic;
  b.rebuild = false;
  b.fresh = false;
  ++b.generation;
}

}  // namespace engine
