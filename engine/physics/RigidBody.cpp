/*
 * Puts one face on a body that may or may not be simulated at the moment. Getters read the Bullet
 * body while the slot is simulated and otherwise fall back on the transform or the stored
 * velocities. Input that is not finite is refused with a warning and changes nothing. Forces and
 * kinematic targets are only stored here for the physics step, while velocities reach a simulated
 * dynamic body at once. Bullet works in radians and around the centre of mass, so the conversions
 * happen here.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Fields.h"

#include <cmath>

namespace engine {

using detail::toBt;
using detail::toGlm;

namespace {

// A zero quaternion is finite yet stands for no rotation and cannot be normalised, so it is
// refused too.
bool usable(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && glm::length(q) != 0;
}

// Gives 0 for a frozen axis and 1 for a free one, as a factor for a velocity. Rotation bits sit
// three above position bits: constraints of 10 (PositionY | RotationX) give (1, 0, 1) for position
// and (0, 1, 1) for rotation.
glm::vec3 freezeMask(std::uint8_t c, bool rotation) {
  const int shift = rotation ? 3 : 0;
  return {c & (1 << shift) ? 0.f : 1.f, c & (2 << shift) ? 0.f : 1.f, c & (4 << shift) ? 0.f : 1.f};
}

}  // namespace

glm::vec3 RigidBody::centerOfMass() const {
  if (!automaticCenterOfMass) return customCenterOfMass;
  if (!slot_ || !slot_->simulated()) return glm::vec3(0);
  const glm::vec3 s = slot_->scale;
  // The slot's centre has the scale in it, so 3 under a scale of 2 comes back as 1.5. An axis
  // scaled to zero reports 0 rather than dividing by it.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {div(slot_->com.x, s.x), div(slot_->com.y, s.y), div(slot_->com.z, s.z)};
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
  if (!finite(local)) {
    logWarning("RigidBody on '{}': centre of mass must be finite; unchanged", object().path());
    return;
  }
  customCenterOfMass = local;
  automaticCenterOfMass = false;
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  if (slot_ && slot_->simulated()) return toGlm(slot_->bt->getCenterOfMassPosition());
  return transform().transformPoint(centerOfMass());
}

glm::vec3 RigidBody::position() const {
  // Bullet's transform has its origin at the centre of mass; stepping back by com along the body's
  // axes gives the object's origin.
  if (slot_ && slot_->simulated()) return toGlm(slot_->bt->getWorldTransform() * toBt(-slot_->com));
  return transform().position();
}

glm::quat RigidBody::rotation() const {
  if (slot_ && slot_->simulated()) return glm::normalize(toGlm(slot_->bt->getWorldTransform().getRotation()));
  return transform().rotation();
}

void RigidBody::teleport(const glm::vec3& position, const glm::quat& rotation) {
  if (!finite(position) || !usable(rotation)) {
    logWarning("RigidBody on '{}': teleport needs a finite position and rotation; not moved", object().path());
    return;
  }
  transform().setPositionAndRotation(position, glm::normalize(rotation));
  if (physics_) physics_->teleport(*this);
}

glm::vec3 RigidBody::velocity() const {
  if (slot_ && slot_->simulated()) return toGlm(slot_->bt->getLinearVelocity());
  return velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
  if (!finite(v)) {
    logWarning("RigidBody on '{}': velocity must be finite; unchanged", object().path());
    return;
  }
  // Stored even when nothing is simulated, so velocity() can return it until a body is.
  velocity_ = v * freezeMask(constraints, false);
  if (slot_ && slot_->simulated() && !slot_->kinematic()) {
    slot_->bt->setLinearVelocity(toBt(velocity_));
    // Bullet does not move a sleeping body, so a new velocity has to wake it; setting zero lets a
    // sleeper lie.
    if (v != glm::vec3(0)) slot_->bt->activate(true);
  }
}

glm::vec3 RigidBody::angularVelocity() const {
  if (slot_ && slot_->simulated()) return glm::degrees(toGlm(slot_->bt->getAngularVelocity()));
  return angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& degreesPerSecond) {
  if (!finite(degreesPerSecond)) {
    logWarning("RigidBody on '{}': angular velocity must be finite; unchanged", object().path());
    return;
  }
  angularVelocity_ = degreesPerSecond * freezeMask(constraints, true);
  if (slot_ && slot_->simulated() && !slot_->kinematic()) {
    slot_->bt->setAngularVelocity(toBt(glm::radians(angularVelocity_)));
    if (degreesPerSecond != glm::vec3(0)) slot_->bt->activate(true);
  }
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& worldPoint) const {
  if (slot_ && slot_->simulated()) {
    const btRigidBody& b = *slot_->bt;
    return toGlm(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
  }
  // Linear velocity plus spin crossed with the lever arm: 90 degrees per second about Y is 1.57
  // rad/s, so a point 2 m along X from the centre gains 3.14 m/s towards -Z.
  return velocity_ + glm::cross(glm::radians(angularVelocity_), worldPoint - worldCenterOfMass());
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
  if (!finite(force)) {
    logWarning("RigidBody on '{}': force must be finite; ignored", object().path());
    return;
  }
  switch (mode) {
    case ForceMode::Force: pending_.force += force; break;
    case ForceMode::Acceleration: pending_.force += force * mass; break;
    case ForceMode::Impulse: pending_.impulse += force; break;
    case ForceMode::VelocityChange: pending_.velocityChange += force; break;
  }
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  // Both are checked before addForce runs, so a bad point cannot leave the push stored without its
  // turn.
  if (!finite(force) || !finite(worldPoint)) {
    logWarning("RigidBody on '{}': force and point must be finite; ignored", object().path());
    return;
  }
  addForce(force, mode);
  const glm::vec3 torque = glm::cross(worldPoint - worldCenterOfMass(), force);
  switch (mode) {
    case ForceMode::Force: pending_.torque += torque; break;
    // Here the cross product holds an acceleration, and the mass turns it into newton metres: 2
    // m/s² at a 3 m arm on 10 kg gives 60.
    case ForceMode::Acceleration: pending_.torque += torque * mass; break;
    case ForceMode::Impulse: pending_.angularImpulse += torque; break;
    case ForceMode::VelocityChange: pending_.angularImpulse += torque * mass; break;
  }
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
  if (!finite(torque)) {
    logWarning("RigidBody on '{}': torque must be finite; ignored", object().path());
    return;
  }
  switch (mode) {
    case ForceMode::Force: pending_.torque += torque; break;
    case ForceMode::Impulse: pending_.angularImpulse += torque; break;
    // Degrees become radians here; these two sums stay apart from torque and impulse because they
    // are independent of inertia.
    case ForceMode::VelocityChange: pending_.angularVelocityChange += glm::radians(torque); break;
    case ForceMode::Acceleration: pending_.angularAcceleration += glm::radians(torque); break;
  }
}

void RigidBody::movePosition(const glm::vec3& position) {
  if (!finite(position)) {
    logWarning("RigidBody on '{}': position must be finite; not moved", object().path());
    return;
  }
  movePosition_ = position;
}

void RigidBody::moveRotation(const glm::quat& rotation) {
  if (!usable(rotation)) {
    logWarning("RigidBody on '{}': rotation must be finite and non-zero; not turned", object().path());
    return;
  }
  moveRotation_ = rotation;
}

bool RigidBody::isSleeping() const {
  return slot_ && slot_->simulated() && slot_->bt->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
  if (slot_ && slot_->simulated() && !slot_->kinematic()) slot_->bt->activate(true);
}

void RigidBody::onCreate() {
  // Already registered: a second call must not add the body twice.
  if (physics_) return;
  if (PhysicsWorld* p = world().subsystem<PhysicsWorld>()) {
    p->add(*this);
  } else {
    logDebug("RigidBody on '{}' is in a world without physics; it does nothing", object().path());
  }
}

void RigidBody::onEnable() {
  if (physics_) physics_->markDirty();
}

void RigidBody::onDisable() {
  if (physics_) physics_->markDirty();
}

void RigidBody::onDestroy() {
  if (physics_) physics_->remove(*this);
}


// Lists settings only; velocities, pending forces and move targets are left out.
void RigidBody::describe(Fields& f) {
  f("mass", mass);
  f("drag", drag);
  f("angularDrag", angularDrag);
  f("useGravity", useGravity);
  f("isKinematic", isKinematic);
  f("constraints", constraints);
  f("automaticCenterOfMass", automaticCenterOfMass);
  f("customCenterOfMass", customCenterOfMass);
  f("interpolate", interpolate);
}

}  // namespace engine
