#pragma once
// The game's own ray-cast wheel, used by every piece of towed equipment (the drivable vehicles
// use the vehicle package's wheels). Once per physics step it casts one ray down its suspension,
// turns the compression into a spring and damper force, measures its forward and sideways slip
// against the ground, turns the slips into tyre forces through two friction curves, and pushes
// the sum into its rigid body at the wheel's position. It also moves its own object down the
// suspension and turns it with steering and spin, so a wheel model can copy its pose.
//
// Two objects take part: the wheel object W carrying this component, and a dummy "DummyWheel"
// that the wheel creates at creation under W's parent at W's local position (plus Center). The
// dummy is the top of the suspension and the ray's origin; it carries only the steering turn,
// so its up, forward and right are the suspension axis and the tyre's contact directions. W is
// put (travel - compression) below it each step.
//
// The spin: motor torque winds it up (torque / radius / mass per second), brake torque winds it
// down to a stop and never past it, and on the ground an undriven wheel is wound to rolling speed
// by its tyre's forward force, as that force's torque over the wheel's inertia (mass × radius²)
// would, never past rolling speed. So a towed wheel let go after a long pull rolls with the
// ground within a few steps instead of driving on with its old spin.
//
// Units: metres, newtons, and degrees throughout: RPM() is the spin rate in degrees per second
// (a wheel turning once a second reads 360), not revolutions per minute.
//
// The suspension ray sees the default ray-cast layers, triggers included, and passes through the
// wheel's own body, so a wheel never stands on its own chassis. When the nearest thing below is a
// trigger the wheel keeps last step's grounded state and compression (it goes on pushing with its
// last spring and damper force) and only the stored hit becomes the trigger's: put trigger
// carpets that wheels cross (field tiles) on the "Ignore Raycast" layer if they should not.
//
// Creation always resets the centre offset to zero, the friction curves to their defaults and the
// spring to 45000 N/m, 3500 N s/m, rest at full extension; mass, radius and suspension travel are
// the per-wheel settings. Motor and brake torque are set by the owner and persist until written
// again.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicles/FrictionCurve.h"
#include "game/vehicles/GroundHit.h"
#include "game/vehicles/WheelSpring.h"

#include <glm/vec3.hpp>

namespace engine {
class Collider;
class Object;
class PhysicsWorld;
class RigidBody;
class Transform;
}  // namespace engine

class kr_WheelCollider : public engine::Component {
 public:
  /// The last hit of the suspension ray. The collider is held by reference, so one destroyed
  /// since reads as none.
  struct RayHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    engine::Ref<engine::Collider> collider;
    /// The ray met a trigger first: the wheel kept its last ground state.
    bool trigger = false;
  };

  static constexpr engine::Color kAirborne{0, 0, 1, 1};
  static constexpr engine::Color kGrounded{0, 1, 0, 1};
  static constexpr engine::Color kBottomedOut{1, 0, 0, 1};

  // Settings, per wheel in the scene.
  float m_wheelMass = 20;
  float m_wheelRadius = 0.5f;
  float m_suspensionDistance = 0.3f;

  // State.
  engine::Ref<engine::Object> dummyWheel;
  engine::Ref<engine::RigidBody> m_rigidbody;
  float m_forwardSlip = 0;
  float m_sidewaysSlip = 0;
  glm::vec3 m_totalForce{0};
  glm::vec3 m_prevPosition{0};
  bool m_isGrounded = false;
  float m_wheelMotorTorque = 0;
  float m_wheelBrakeTorque = 0;
  float m_wheelSteerAngle = 0;
  float m_wheelAngularVelocity = 0;
  float m_wheelRotationAngle = 0;
  RayHit m_raycastHit;
  float m_suspensionCompression = 0;
  float m_suspensionCompressionPrev = 0;
  glm::vec3 m_center{0};
  WheelSpring m_suspensionSpring{45000, 3500, 0};
  FrictionCurve m_forwardFriction;
  FrictionCurve m_sidewaysFriction;
  /// Blue in the air, green on the ground, red when compressed past the travel.
  engine::Color GizmoColor;

  /// Writing moves the dummy to W's local position plus the offset and restarts the slip
  /// measurement there.
  const glm::vec3& Center() const { return m_center; }
  void Center(const glm::vec3& value);
  float WheelRadius() const { return m_wheelRadius; }
  void WheelRadius(float value) { m_wheelRadius = value; }
  float SuspensionDistance() const { return m_suspensionDistance; }
  void SuspensionDistance(float value) { m_suspensionDistance = value; }
  const WheelSpring& SuspensionSpring() const { return m_suspensionSpring; }
  void SuspensionSpring(const WheelSpring& value) { m_suspensionSpring = value; }
  float Mass() const { return m_wheelMass; }
  /// Stored as at least 0.0001, so the spin never divides by zero.
  void Mass(float value);
  const FrictionCurve& ForwardFriction() const { return m_forwardFriction; }
  void ForwardFriction(const FrictionCurve& value) { m_forwardFriction = value; }
  const FrictionCurve& SidewaysFriction() const { return m_sidewaysFriction; }
  void SidewaysFriction(const FrictionCurve& value) { m_sidewaysFriction = value; }
  float MotorTorque() const { return m_wheelMotorTorque; }
  void MotorTorque(float value) { m_wheelMotorTorque = value; }
  float BrakeTorque() const { return m_wheelBrakeTorque; }
  void BrakeTorque(float value) { m_wheelBrakeTorque = value; }
  /// Degrees about the dummy's up axis.
  float SteerAngle() const { return m_wheelSteerAngle; }
  void SteerAngle(float value) { m_wheelSteerAngle = value; }
  bool IsGrounded() const { return m_isGrounded; }
  /// The spin rate in degrees per second.
  float RPM() const { return m_wheelAngularVelocity; }
  void RPM(float value) { m_wheelAngularVelocity = value; }
  engine::RigidBody* attachedRigidbody() const { return m_rigidbody.get(); }
  /// The dummy, or W itself once the dummy is gone.
  engine::Transform& m_dummyWheel() const;

  /// Fills `hit` from the last grounded step; false (and a cleared record) in the air.
  bool GetGroundHit(GroundHit& hit) const;

  void UpdateSuspension();
  void UpdateWheel();
  void CalculateSlips();
  void CalculateForcesFromSlips();

  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  /// The per-wheel settings: mass, radius and suspension travel.
  void describe(engine::Fields& f) override;

 private:
  engine::PhysicsWorld* physics() const;
};
