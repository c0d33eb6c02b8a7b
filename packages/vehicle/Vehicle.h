#pragma once
// A drivable vehicle: a RigidBody on ray-cast wheels. Each physics step, after every controller
// has written its inputs (the physics' beforeStep stage), each wheel casts a ray down from the top
// of its suspension; a wheel that finds ground pushes the body up with a spring and damper, and
// grips it with tyre forces: drive, brakes and rolling resistance along the wheel, cornering
// across it, together never more than the tyre's grip times its load.
//
// Letting the throttle go slows the vehicle as a real one does: rolling resistance on every wheel
// and the engine's braking on the driven ones, each slowing a wheel to a stop and never past it,
// so a released pedal brings the vehicle to rest within a few seconds and holds it there.
//
// Inputs (plain stores, clamped only here where they are consumed):
//   throttle  -1..1, negative drives backwards     brake      0..1
//   steer     -1..1, positive turns right          hand brake 0..1 (on the wheels marked for it)
// Positive steer turns the vehicle clockwise seen from above, so its yaw increases.
//
// Units: forces in newtons, lengths in metres, angles in degrees. speed() is metres per second
// along the vehicle's forward axis, negative when it moves backwards; maxForwardSpeed and
// maxReverseSpeed are kilometres per hour (speedKmh() compares with them), and the drive never
// pushes past them.
//
// While the fuel-ended flag is set the vehicle skips its whole step: no ray, no drive, brake,
// steering, suspension or tyre force; the body then moves only under the rigid-body physics and
// rests on its own colliders.
//
// The game adapts this to its own vehicle contract by deriving from it and overriding the
// virtual accessors below (each override can call this class's version). `current` refers to
// the vehicle created last.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Collider;
class Fields;
class Object;
class PhysicsWorld;
class RigidBody;
}  // namespace engine

namespace vehicle {

struct WheelSettings {
  /// The top of the suspension in the vehicle's local space.
  glm::vec3 position{0};
  float radius = 0.4f;
  /// From the top of the suspension to the wheel's centre when fully extended.
  float suspensionTravel = 0.3f;
  bool steers = false;
  bool drives = true;
  /// The hand brake holds this wheel (and lets it slide sideways).
  bool handbrake = false;
  /// Optional: placed at the wheel's centre each step, turned with steering and rolling.
  engine::Ref<engine::Object> model;
};
void describe(engine::Fields& f, WheelSettings& w);

/// What a wheel found in the last step.
struct WheelState {
  bool grounded = false;
  float compression = 0;
  glm::vec3 contactPoint{0};
  glm::vec3 contactNormal{0, 1, 0};
  engine::Collider* ground = nullptr;  // valid for the frame of the step only
  float load = 0;                      // newtons the suspension pushes with
  float steerAngle = 0;
  float spinAngle = 0;                 // rolling, accumulated
  /// The wheel's centre and its turn (steering, then rolling) in the world, as of the step.
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
};

class Vehicle : public engine::Component {
 public:
  /// The vehicle created last; empty once it is destroyed.
  inline static engine::Ref<Vehicle> current;

  // Settings.
  std::vector<WheelSettings> wheels;
  /// Newtons at full throttle, shared by the driven wheels on the ground.
  float motorForce = 8000;
  /// Newtons at full brake, shared by all wheels.
  float brakeForce = 12000;
  /// Newtons at full hand brake, shared by the hand-brake wheels.
  float handbrakeForce = 10000;
  float maxSteerAngle = 30;
  /// Kilometres per hour.
  float maxForwardSpeed = 40;
  float maxReverseSpeed = 15;
  /// Newtons per metre of compression, per wheel.
  float suspensionStiffness = 35000;
  /// Newton seconds per metre, per wheel.
  float suspensionDamping = 4000;
  /// Friction coefficient of the tyres: the largest tyre force is grip × load.
  float grip = 1.2f;
  /// Resistance to rolling as a share of each wheel's load, always acting against its rolling.
  float rollingResistance = 0.02f;
  /// Newtons the engine holds the driven wheels on the ground back with while the throttle is
  /// released; it fades as the throttle opens and is gone at full throttle.
  float engineBraking = 3000;
  /// 0 applies tyre forces at the centre of mass's height (no body roll from cornering), 1 at
  /// the ground.
  float rollInfluence = 0.1f;

  virtual float steerInput() const { return steer_; }
  virtual void setSteerInput(float v) { steer_ = v; }
  virtual float throttleInput() const { return throttle_; }
  virtual void setThrottleInput(float v) { throttle_ = v; }
  virtual float brakeInput() const { return brake_; }
  virtual void setBrakeInput(float v) { brake_ = v; }
  virtual float handbrakeInput() const { return handbrake_; }
  virtual void setHandbrakeInput(float v) { handbrake_ = v; }
  virtual bool isFuelEnded() const { return fuelEnded_; }
  virtual void setFuelEnded(bool ended) { fuelEnded_ = ended; }

  /// Metres per second along the forward axis, signed; read from the body, so always current.
  virtual float speed() const;
  float speedKmh() const { return speed() * 3.6f; }

  engine::RigidBody* body() const;
  const std::vector<WheelState>& wheelStates() const { return states_; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  /// The settings above; the inputs and the fuel flag are state and stay out.
  void describe(engine::Fields& f) override;

 protected:
  float steer_ = 0;
  float throttle_ = 0;
  float brake_ = 0;
  float handbrake_ = 0;
  bool fuelEnded_ = false;

 private:
  void step(engine::PhysicsWorld& physics);
  void pose(const WheelSettings& w, WheelState& s, const glm::vec3& top) const;

  mutable engine::Ref<engine::RigidBody> body_;
  std::vector<WheelState> states_;
  bool warned_ = false;
};

}  // namespace vehicle
