#pragma once
// What every drivable vehicle offers the rest of the game. The player's input reader or the AI
// driver writes the four driving inputs; the vehicle simulation consumes them once per physics
// step; the camera, trailers, implements and the driver figure read them to follow the vehicle.
//
// Every write is a plain store with no checks: throttle, brake and hand brake are clamped only
// where the simulation consumes them, so a throttle of 1.5 drives like 1 and reads back as 1.5.
// Found on a scene object by interface: `object.getComponent<IVehicleInput>()`; kept across
// frames as `engine::Ref<IVehicleInput>`.

namespace engine {
class Object;
}
namespace vehicle {
struct WheelState;
}

class IVehicleInput {
 public:
  virtual ~IVehicleInput() = default;

  /// The scene object carrying the vehicle; its machine controller sits on the same object.
  virtual engine::Object& game_Object() const = 0;

  /// −1 full left, 0 straight ahead, +1 full right.
  virtual float steerInput() const = 0;
  virtual void steerInput(float value) = 0;
  /// −1..+1; negative drives backwards.
  virtual float throttleInput() const = 0;
  virtual void throttleInput(float value) = 0;
  /// 0..1.
  virtual float brakeInput() const = 0;
  virtual void brakeInput(float value) = 0;
  /// 0..1.
  virtual float handbrakeInput() const = 0;
  virtual void handbrakeInput(float value) = 0;

  /// While set, the simulation skips its whole physics step: the body only moves as a plain
  /// rigid body. The fuel system sets it when the tank runs dry and clears it on refilling.
  virtual bool isFuelEnded() const = 0;
  virtual void isFuelEnded(bool value) = 0;
  /// True while the AI driver drives; the simulation itself does not consult it.
  virtual bool IsAIActive() const = 0;
  virtual void IsAIActive(bool value) = 0;

  /// Signed speed along the vehicle's forward direction (units per second, negative backwards),
  /// refreshed each physics step.
  virtual float speed() const = 0;

  /// The first wheel as the simulation saw it in its last step; null before the first step or
  /// without wheels.
  virtual const vehicle::WheelState* wheelCollider() const = 0;
};
