/*
 * Simulates one wheel by casting a ray down its suspension. A step measures the suspension, then
 * moves and spins the wheel, and only when grounded derives slips and from them the force on the
 * body. The order matters: later stages read fields left by earlier ones, while the spin uses the
 * slip of the previous grounded step. A separate dummy object marks the top of the suspension and
 * supplies the axes, so the wheel's roll does not tilt the ray or the forces. Angular velocity is
 * in degrees per second.
 */
#include "game/vehicles/kr_WheelCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Zero counts as positive, so the result is never 0.
float sign(float x) { return x < 0 ? -1.f : 1.f; }

}  // namespace

engine::Transform& kr_WheelCollider::m_dummyWheel() const {
  engine::Object* d = dummyWheel.get();
  return d ? d->transform() : transform();
}

void kr_WheelCollider::Center(const glm::vec3& value) {
  m_center = value;
  engine::Transform& d = m_dummyWheel();
  // Skipped when the wheel's own transform stands in for the dummy, where adding the centre would
  // shift the wheel on each call.
  if (&d != &transform()) d.setLocalPosition(transform().localPosition() + m_center);
  // A placement is not motion: without this the jump would be read as velocity by the next slip
  // calculation.
  m_prevPosition = d.position();
}

// The mass is a divisor in UpdateWheel, so it is kept above zero.
void kr_WheelCollider::Mass(float value) { m_wheelMass = std::max(0.0001f, value); }

engine::PhysicsWorld* kr_WheelCollider::physics() const {
  if (engine::RigidBody* body = m_rigidbody.get(); body && body->physics()) return body->physics();
  return world().subsystem<engine::PhysicsWorld>();
}

bool kr_WheelCollider::GetGroundHit(GroundHit& hit) const {
  // Cleared first, so a false result carries no old contact. Over a trigger a wheel that was
  // grounded still returns true, with the trigger's collider and point.
  hit = GroundHit{};
  if (!m_isGrounded) return false;
  const engine::Transform& d = m_dummyWheel();
  hit.collider = m_raycastHit.collider.get();
  hit.point = m_raycastHit.point;
  hit.normal = m_raycastHit.normal;
  hit.forwardDir = d.forward();
  hit.sidewaysDir = d.right();
  hit.force = m_totalForce;
  hit.forwardSlip = m_forwardSlip;
  hit.sidewaysSlip = m_sidewaysSlip;
  return true;
}

void kr_WheelCollider::onCreate() {
  // The dummy is created beside the wheel, not under it, so it does not inherit the roll. It must
  // exist before Center, which places it.
  engine::Object& d = world().createObject("DummyWheel", transform().parent());
  dummyWheel.reset(&d);
  Center(glm::vec3(0));
  m_forwardFriction = FrictionCurve();
  m_sidewaysFriction = FrictionCurve();
  m_suspensionSpring = WheelSpring(45000, 3500, 0);
}

void kr_WheelCollider::onStart() {
  m_rigidbody.reset(getComponentInParent<engine::RigidBody>());
  if (!m_rigidbody) engine::logError("{}: no associated rigid body found; the wheel applies no force", object().path());
}

void kr_WheelCollider::onPhysicsStep() {
  UpdateSuspension();
  UpdateWheel();
  if (!m_isGrounded) return;
  CalculateSlips();
  CalculateForcesFromSlips();
  if (engine::RigidBody* body = m_rigidbody.get()) body->addForceAtPosition(m_totalForce, transform().position());
}

void kr_WheelCollider::UpdateSuspension() {
  const engine::Transform& d = m_dummyWheel();
  const glm::vec3 origin = d.position();
  engine::RaycastHit hit;
  engine::PhysicsWorld* ph = physics();
  const bool found = ph && ph->raycast(origin, -d.up(), m_wheelRadius + m_suspensionDistance, hit,
                                       {.triggers = engine::TriggerQuery::Collide, .ignoreBody = m_rigidbody.get()});
  if (!found) {
    m_raycastHit = {};
    m_suspensionCompression = 0;
    GizmoColor = kAirborne;
    m_isGrounded = false;
    return;
  }
  const bool trigger = hit.collider && hit.collider->isTrigger;
  m_raycastHit = {hit.point, hit.normal, hit.distance, engine::Ref<engine::Collider>(hit.collider), trigger};
  // A trigger leaves the grounded state and compression alone: a grounded wheel stays up on its
  // last values and an airborne one stays airborne.
  if (trigger) return;
  // Slips are not calculated in the air, so without this the whole flight would count as one
  // step's movement on landing. It must run before the flag is set.
  if (!m_isGrounded) m_prevPosition = origin;
  GizmoColor = kGrounded;
  m_isGrounded = true;
  m_suspensionCompressionPrev = m_suspensionCompression;
  // With radius 0.5, travel 0.2 and ground 0.6 away the compression is 0.1. Ground nearer than the
  // radius gives more than the full travel.
  m_suspensionCompression = m_suspensionDistance + m_wheelRadius - glm::distance(hit.point, origin);
  if (m_suspensionCompression > m_suspensionDistance) GizmoColor = kBottomedOut;
}

void kr_WheelCollider::UpdateWheel() {
  const float dt = time().deltaTime();
  engine::Transform& d = m_dummyWheel();
  d.setLocalEulerAngles({0, m_wheelSteerAngle, 0});
  m_wheelRotationAngle += m_wheelAngularVelocity * dt;
  transform().setLocalEulerAngles({m_wheelRotationAngle, m_wheelSteerAngle, 0});
  // The wheel hangs below the suspension top by the unused travel: 0.1 when 0.1 of 0.2 is
  // compressed, the full 0.2 in the air.
  transform().setLocalPosition(d.localPosition() - engine::kUp * (m_suspensionDistance - m_suspensionCompression));

  // The tyre's forward force winds an undriven wheel towards rolling speed: its torque over the
  // wheel's inertia (m r²), in degrees, and never past rolling speed within a step.
  if (m_isGrounded && m_wheelMotorTorque == 0) {
    // Taking the slip out leaves the spin that matches ground speed. With radius 0.5, a spin of 6
    // rad/s and a speed of 2 the slip is 1, and 6 - 1 / 0.5 = 4 rad/s, which is 2 / 0.5.
    const float rolling = m_wheelAngularVelocity - glm::degrees(m_forwardSlip / m_wheelRadius);
    const float wind = glm::degrees(m_forwardFriction.Evaluate(m_forwardSlip) / (m_wheelRadius * m_wheelMass)) * dt;
    m_wheelAngularVelocity = engine::moveTowards(m_wheelAngularVelocity, rolling, wind);
  }
  m_wheelAngularVelocity += m_wheelMotorTorque / m_wheelRadius / m_wheelMass * dt;
  // Braking brings the spin to a stop at most, never past it.
  m_wheelAngularVelocity -= sign(m_wheelAngularVelocity) *
                            std::min(std::abs(m_wheelAngularVelocity), m_wheelBrakeTorque * m_wheelRadius / m_wheelMass * dt);
}

void kr_WheelCollider::CalculateSlips() {
  const float dt = time().deltaTime();
  const engine::Transform& d = m_dummyWheel();
  const glm::vec3 position = d.position();
  // Velocity comes from the dummy's own movement, so it includes the body's turning at this wheel.
  // A zero time step gives zero instead of a division by zero.
  const glm::vec3 velocity = dt > 0 ? (position - m_prevPosition) / dt : glm::vec3(0);
  m_prevPosition = position;
  const glm::vec3 forward = d.forward();
  const glm::vec3 sideways = -d.right();
  // Positive when the tyre's surface outruns the ground, negative when a slow or locked wheel is
  // dragged: a stopped wheel moving at 2 gives -2.
  m_forwardSlip = m_wheelRadius * glm::radians(m_wheelAngularVelocity) - glm::dot(velocity, forward);
  // The two minus signs cancel, so sliding to the right is positive, and CalculateForcesFromSlips
  // subtracts along right to oppose it.
  m_sidewaysSlip = -glm::dot(velocity, sideways);
}

void kr_WheelCollider::CalculateForcesFromSlips() {
  const float dt = time().deltaTime();
  const engine::Transform& d = m_dummyWheel();
  glm::vec3 force = d.forward() * sign(m_forwardSlip) * m_forwardFriction.Evaluate(m_forwardSlip);
  force -= d.right() * sign(m_sidewaysSlip) * m_sidewaysFriction.Evaluate(m_sidewaysSlip);
  // The spring is neutral at its target: with travel 0.2 and target 0.5 a compression of 0.1 gives
  // nothing, and less pulls down. At target 0 and 45000 per metre the same 0.1 gives 4500.
  force += d.up() * (m_suspensionCompression - m_suspensionDistance * m_suspensionSpring.targetPosition()) *
           m_suspensionSpring.spring();
  if (dt > 0) {
    // Compressing by 0.01 in 0.02 s is 0.5 per second, which at 3500 adds 1750 upwards; on rebound
    // the sign turns.
    force += d.up() * ((m_suspensionCompression - m_suspensionCompressionPrev) / dt) * m_suspensionSpring.damper();
  }
  m_totalForce = force;
}

void kr_WheelCollider::describe(engine::Fields& f) {
  f("m_wheelMass", m_wheelMass);
  f("m_wheelRadius", m_wheelRadius);
  f("m_suspensionDistance", m_suspensionDistance);
}
