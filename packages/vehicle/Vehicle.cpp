/*
 * Drives a rigid body on ray-cast wheels, hooked into the physics' beforeStep stage while the
 * component is enabled. Each step cleans settings and inputs, then goes over the wheels twice. The
 * first pass finds the ground and applies suspension forces; the second turns drive, brakes and
 * sideways grip into tyre forces and poses the models. Two passes are needed because a wheel's
 * share of the drive depends on how many driven wheels touch. Results stay in states_, one entry
 * per wheel in the order of wheels.
 */
#include "packages/vehicle/Vehicle.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

using engine::finite;
using engine::PhysicsWorld;
using engine::RigidBody;

namespace {

// A NaN or infinite input counts as no input, since std::clamp would let a NaN through.
float clampInput(float v, float low, float high) { return std::isfinite(v) ? std::clamp(v, low, high) : 0.f; }

// For values that are divided by or must have a size, where nonNegative's 0 would not do.
float positive(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }
float nonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.f; }
// Beyond its travel the suspension meets a bump stop this many times stiffer.
constexpr float kBumpStop = 4;
// The hand brake lets a held wheel slide sideways: it keeps this share of its side grip.
constexpr float kHandbrakeSideGrip = 0.5f;

}  // namespace

RigidBody* Vehicle::body() const {
  // Looked up on first need and kept; while no body has been found, each call searches again.
  if (!body_) body_ = getComponent<RigidBody>();
  return body_.get();
}

float Vehicle::speed() const {
  const RigidBody* rb = body();
  return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.f;
}

void describe(engine::Fields& f, WheelSettings& w) {
  f("position", w.position);
  f("radius", w.radius);
  f("suspensionTravel", w.suspensionTravel);
  f("steers", w.steers);
  f("drives", w.drives);
  f("handbrake", w.handbrake);
  f("model", w.model);
}

void Vehicle::describe(engine::Fields& f) {
  f("wheels", wheels);
  f("motorForce", motorForce);
  f("brakeForce", brakeForce);
  f("handbrakeForce", handbrakeForce);
  f("maxSteerAngle", maxSteerAngle);
  f("maxForwardSpeed", maxForwardSpeed);
  f("maxReverseSpeed", maxReverseSpeed);
  f("suspensionStiffness", suspensionStiffness);
  f("suspensionDamping", suspensionDamping);
  f("grip", grip);
  f("rollingResistance", rollingResistance);
  f("engineBraking", engineBraking);
  f("rollInfluence", rollInfluence);
}

void Vehicle::onCreate() { current = this; }

void Vehicle::onEnable() {
  if (PhysicsWorld* physics = world().subsystem<PhysicsWorld>()) {
    // Joined with this component as the key, which onDisable uses to leave; the callback holds a
    // raw this.
    physics->beforeStep().join(*this, [this, physics] { step(*physics); });
  } else {
    engine::logError("vehicle '{}' is in a world without physics; it does not drive", object().path());
  }
}

void Vehicle::onDisable() {
  if (PhysicsWorld* physics = world().subsystem<PhysicsWorld>()) physics->beforeStep().leave(*this);
}

void Vehicle::step(PhysicsWorld& physics) {
  // Returns before states_ is touched, so the wheel states and models stay as the last full step
  // left them.
  if (isFuelEnded()) return;
  RigidBody* rb = body();
  if (!rb) {
    if (!warned_) engine::logError("vehicle '{}' needs a RigidBody on its object; it does not drive", object().path());
    warned_ = true;
    return;
  }
  const float dt = time().fixedDeltaTime();
  const std::size_t count = wheels.size();
  // Resizing keeps existing entries, and with them each wheel's accumulated spin.
  states_.resize(count);
  // Written as a negation so that a NaN step is refused too; dt divides below.
  if (count == 0 || !(dt > 0)) return;

  // Settings a file got wrong must not put a number that is not one into the simulation.
  const float motor = nonNegative(motorForce), brakeMax = nonNegative(brakeForce), handMax = nonNegative(handbrakeForce);
  const float steerMax = std::isfinite(maxSteerAngle) ? maxSteerAngle : 0.f;
  const float stiffness = nonNegative(suspensionStiffness), damping = nonNegative(suspensionDamping);
  const float mu = nonNegative(grip), rolling = nonNegative(rollingResistance);
  const float engineBrake = nonNegative(engineBraking);
  const float roll = std::isfinite(rollInfluence) ? std::clamp(rollInfluence, 0.f, 1.f) : 0.1f;

  const float throttle = clampInput(throttleInput(), -1, 1);
  const float brake = clampInput(brakeInput(), 0, 1);
  const float hand = clampInput(handbrakeInput(), 0, 1);
  const float steer = clampInput(steerInput(), -1, 1);
  const engine::Transform& t = transform();
  const glm::vec3 up = t.up(), forward = t.forward();
  const float mass = positive(rb->mass, 1);
  // The mass each wheel answers for when it cancels motion: 1200 kg on four wheels is 300 kg each.
  const float share = mass / static_cast<float>(count);
  const float v = glm::dot(rb->velocity(), forward);
  const glm::vec3 com = rb->worldCenterOfMass();
  // A sleeping body would not respond to the forces below.
  rb->wakeUp();

  // Suspension first: it decides which wheels touch and how much each can grip.
  std::vector<glm::vec3> tops(count);
  std::vector<engine::RigidBody*> grounds(count, nullptr);
  int drivenOnGround = 0, heldOnGround = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const WheelSettings& w = wheels[i];
    WheelState& s = states_[i];
    const float radius = positive(w.radius, 0.4f), travel = positive(w.suspensionTravel, 0.3f);
    tops[i] = t.transformPoint(finite(w.position) ? w.position : glm::vec3(0));
    engine::RaycastHit hit;
    // The ray ends where a fully extended wheel would just touch. The vehicle's own body is
    // ignored, or the ray could hit its chassis.
    s.grounded = finite(w.position) && physics.raycast(tops[i], -up, travel + radius, hit,
                                                       {.triggers = engine::TriggerQuery::Ignore, .ignoreBody = rb});
    s.steerAngle = w.steers ? steer * steerMax : 0.f;
    if (!s.grounded) {
      s.compression = 0;
      s.load = 0;
      s.ground = nullptr;
      continue;
    }
    // With travel 0.3 and radius 0.4, a hit at 0.6 m means 0.1 m of compression.
    s.compression = travel + radius - hit.distance;
    s.contactPoint = hit.point;
    s.contactNormal = hit.normal;
    s.ground = hit.collider;
    // Only a body that can be pushed is kept for the reaction forces.
    grounds[i] = hit.rigidBody && !hit.rigidBody->isKinematic ? hit.rigidBody : nullptr;
    // Despite its name, this is positive while the body moves away from the ground. Sinking at 0.5
    // m/s gives -0.5, which adds 2000 N at a damping of 4000. A kinematic ground's own motion
    // counts as well.
    float closing = glm::dot(rb->pointVelocity(tops[i]), up);
    if (hit.rigidBody) closing -= glm::dot(hit.rigidBody->pointVelocity(hit.point), up);
    float spring = stiffness * s.compression;
    // At a stiffness of 35000 and a travel of 0.3, a compression of 0.35 gives 12250 N plus 7000 N
    // from the stop.
    if (s.compression > travel) spring += kBumpStop * stiffness * (s.compression - travel);
    // The suspension only pushes; without the floor at 0, a fast rebound would pull the body down.
    s.load = std::max(0.f, spring - damping * closing);
    rb->addForceAtPosition(up * s.load, tops[i]);
    if (grounds[i]) grounds[i]->addForceAtPosition(-up * s.load, hit.point);
    if (w.drives) ++drivenOnGround;
    if (w.handbrake) ++heldOnGround;
  }

  // The drive holds the speed at the limit in the direction it pushes, and no further.
  const float forwardLimit = nonNegative(maxForwardSpeed) / 3.6f;
  const float reverseLimit = nonNegative(maxReverseSpeed) / 3.6f;
  float drive = 0;
  if (drivenOnGround > 0 && throttle != 0) {
    const float wanted = throttle * motor;
    // The first argument is the force that reaches the limit in exactly one step. At 0.1 m/s below
    // it, with 1200 kg and a 0.02 s step, that is 6000 N, so a motor of 8000 N does not overshoot.
    // Above the limit it turns negative and holds the vehicle back, by at most the motor force.
    drive = throttle > 0 ? std::clamp((forwardLimit - v) * mass / dt, -motor, wanted)
                         : std::clamp((-reverseLimit - v) * mass / dt, wanted, motor);
    drive /= static_cast<float>(drivenOnGround);
  }

  for (std::size_t i = 0; i < count; ++i) {
    const WheelSettings& w = wheels[i];
    WheelState& s = states_[i];
    const float radius = positive(w.radius, 0.4f);
    if (s.grounded) {
      const glm::vec3 n = s.contactNormal;
      const glm::vec3 heading = engine::angleAxis(s.steerAngle, up) * forward;
      // Steering turns the heading about the body's up axis; projecting it onto the contact plane
      // keeps tyre forces along the slope.
      const glm::vec3 along = engine::normalizeSafe(engine::projectOnPlane(heading, n));
      const glm::vec3 across = glm::cross(n, along);
      glm::vec3 slip = rb->pointVelocity(s.contactPoint);
      if (grounds[i]) slip -= grounds[i]->pointVelocity(s.contactPoint);
      const float vLong = glm::dot(slip, along), vSide = glm::dot(slip, across);

      // Sideways: take out the wheel's share of the sliding within the step.
      float side = -vSide * share / dt;
      if (w.handbrake) side *= 1 - kHandbrakeSideGrip * hand;
      // Along: the drive, then brakes that slow the wheel's share to a stop but never past it.
      float lengthwise = w.drives ? drive : 0.f;
      // The foot brake is split over all wheels, so the part of a wheel in the air is lost. Engine
      // braking and the hand brake are split only over their wheels on the ground.
      float braking = brake * brakeMax / static_cast<float>(count) + rolling * s.load;
      // No division by zero: this wheel is driven and grounded, so it was counted itself.
      if (w.drives) braking += engineBrake * (1 - std::abs(throttle)) / static_cast<float>(drivenOnGround);
      if (w.handbrake && heldOnGround > 0) braking += hand * handMax / static_cast<float>(heldOnGround);
      // At 0.1 m/s and a share of 300 kg the cap is 1500 N for a 0.02 s step, however hard the
      // brake. Without it the force would reverse the motion and the vehicle would jitter at rest.
      lengthwise -= std::copysign(std::min(braking, std::abs(vLong) * share / dt), vLong);
      // The tyre gives no more than its grip.
      const float limit = mu * s.load;
      const float total = std::sqrt(lengthwise * lengthwise + side * side);
      if (total > limit && total > 0) {
        // Both parts shrink by the same factor, so the direction of the force holds. With a limit
        // of 3000, forces of 3000 and 4000 total 5000 and become 1800 and 2400.
        lengthwise *= limit / total;
        side *= limit / total;
      }
      const glm::vec3 force = along * lengthwise + across * side;
      // Raises the point of attack towards the centre of mass's height. With that 0.5 m above the
      // contact and a roll of 0.1, it lies 0.45 m up, leaving a short lever to tip the body.
      const glm::vec3 at = s.contactPoint + up * (glm::dot(com - s.contactPoint, up) * (1 - roll));
      rb->addForceAtPosition(force, at);
      if (grounds[i]) grounds[i]->addForceAtPosition(-force, s.contactPoint);
      // Rolling 2 m/s on a 0.4 m radius for 0.02 s adds 0.1 radians, about 5.7 degrees. A wheel in
      // the air keeps its angle.
      s.spinAngle = engine::repeat(s.spinAngle + glm::degrees(vLong / radius * dt), 360);
    }
    pose(w, s, tops[i]);
  }
}

void Vehicle::pose(const WheelSettings& w, WheelState& s, const glm::vec3& top) const {
  const engine::Transform& t = transform();
  const float travel = positive(w.suspensionTravel, 0.3f);
  // A wheel in the air has compression 0 and hangs at full travel; one pressed past its travel
  // stops at the top of the suspension.
  s.position = top - t.up() * std::max(0.f, travel - s.compression);
  // The rightmost turn applies first: the wheel spins about its axle, is steered, then follows the
  // body. Swapping the first two would make a steered wheel wobble.
  s.rotation = t.rotation() * engine::angleAxis(s.steerAngle, engine::kUp) * engine::angleAxis(s.spinAngle, engine::kRight);
  if (engine::Object* model = w.model.get()) model->transform().setPositionAndRotation(s.position, s.rotation);
}

}  // namespace vehicle
