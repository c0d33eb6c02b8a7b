#pragma once
// The standard driver's input of a Vehicle: once per physics step it turns three named axes into
// the vehicle's four inputs.
//
//   hand brake = clamp("Jump", 0, 1)
//   forward    = clamp("Vertical", 0, 1),  reverse = clamp(-"Vertical", 0, 1)
//   moving forwards faster than 0.1 m/s:    throttle = forward, brake = reverse
//   else, reverse above 0.1:                throttle = -reverse (backwards), brake = 0
//   else, forward above 0.1:                rolling backwards faster than 0.1 m/s: throttle 0,
//                                           brake = forward; otherwise throttle = forward, brake 0
//   else:                                   throttle 0, brake 0
//   steer      = "Horizontal", not clamped
// and writes steer, throttle, brake and hand brake, in that order, into the Vehicle on its own
// object (found when the reader is enabled).
//
// The driving axes come from an AxisSource (a game's registry of on-screen controls plugs in
// here): the one set, else one on the reader's own object (a game's vehicle component can be
// it), taken before the first step; the hand-brake axis from another, the engine's
// cross-platform axes by default. Either left unset reads the engine's Input. A source must be a
// component or other Trackable, so a source that goes away reads as unset rather than dangling.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/AxisSource.h"

#include <string>

namespace vehicle {

class Vehicle;

class VehicleInputReader : public engine::Component {
 public:
  struct Inputs {
    float steer = 0;
    float throttle = 0;
    float brake = 0;
    float handbrake = 0;
    bool operator==(const Inputs&) const = default;
  };

  /// The rules above, for one reading of the axes at the vehicle's signed speed (m/s).
  static Inputs decide(float vertical, float horizontal, float jump, float speed);

  // Settings.
  std::string steerAxis = "Horizontal";
  std::string throttleAxis = "Vertical";
  std::string handbrakeAxis = "Jump";

  /// Where the steer and throttle axes come from; null returns to the engine's Input.
  void setAxisSource(engine::AxisSource* source);
  /// Where the hand-brake axis comes from; null returns to the engine's Input.
  void setHandbrakeSource(engine::AxisSource* source);

  Vehicle* vehicle() const { return vehicle_.get(); }

  void onEnable() override;
  void onStart() override;
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

 private:
  float read(const engine::Ref<engine::AxisSource>& source, const std::string& name);
  static engine::Ref<engine::AxisSource> refTo(engine::AxisSource* source, const char* what);

  engine::Ref<engine::AxisSource> axes_;
  engine::Ref<engine::AxisSource> handbrakeAxes_;
  engine::Ref<Vehicle> vehicle_;
};

}  // namespace vehicle
