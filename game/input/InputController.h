#pragma once
// The one registry of the driving axes: "Horizontal" (steering, -1 left to +1 right) and
// "Vertical" (+1 accelerate, -1 brake and reverse). Every on-screen control registers its axis
// name when it is enabled; push buttons (CustomButton) ramp their axis towards their axisValue
// while held and back to 0 when let go; the steering wheel (InputSteer) writes its axis each
// frame (SetValue); the player's vehicle reads the axes by name once per physics step
// (AxisInput). Names nobody registered read 0 and ignore presses and writes.
//
// Ramps: a press starts the rise routine, a release the fall routine; each moves the value by at
// most sensitivity x frame time per step (sensitivity axis units per second), snapping onto its
// goal when closer. The first step runs inside the press or release (the frame's time), every
// later one right after a physics step (the step's length), so a value reached in one physics
// step drives the vehicle in the next. A rise stops the name's running fall and a fall the rise;
// a second press on the same name (two buttons sharing it) does not stop the first press's rise.
// Ramps run on the controller and look their entry up by name at every step, so they outlive the
// control that started them, carry on over a re-registration, and end once the name is gone.
// They take the control's name, goal and rate when they start.
//
// Registering a name again replaces its entry: the axis drops to 0 at that moment. Switching
// control sets (disable one, enable the next) therefore starts the new set's axes at 0. Disabling
// the controller forgets every entry.
//
// Desktop devices feed the same axes, each frame: held keys (the arrows or WASD) ramp like a held
// push button at kKeySensitivity, so a tap feathers the throttle; a gamepad (left stick,
// triggers) and an automation axis hold set the axis directly. While a key or such a device
// holds an axis it wins: the ramps running on it stop, and on-screen presses, releases and
// SetValue on that name are ignored until it lets go (a key falls back like a released button; a
// stick or trigger let go puts the axis at 0). Without this the wheel, which writes "Horizontal"
// every frame it is shown, would undo keyboard steering at once.
//
// The single instance of its world (Singleton): found or made on first use, kept across scene
// loads.

#include "engine/routines/Routine.h"
#include "game/common/Singleton.h"
#include "game/input/AxisValue.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Input;
class World;
}  // namespace engine

class IButtonAxis;

class InputController : public Singleton<InputController> {
 public:
  /// The ramp rate of keys, in axis units per second: half a second from rest to full.
  static constexpr float kKeySensitivity = 2;

  /// One entry per registered axis name.
  std::map<std::string, AxisValue, std::less<>> Triggers;

  /// A fresh entry (value 0) under the control's name, replacing any earlier one.
  void Register(IButtonAxis& control);
  /// Starts the rise routine for the control; nothing for a name not registered.
  void OnPointerDown(IButtonAxis& control);
  /// Starts the fall routine for the control; nothing for a name not registered.
  void OnPointerUp(IButtonAxis& control);
  /// The rise routine: towards the control's axisValue.
  engine::Routine LerpValue(IButtonAxis& control);
  /// The fall routine: back to 0.
  engine::Routine AntiLerpValue(IButtonAxis& control);

  /// Sets a registered axis of `world`'s controller directly; nothing for other names.
  static void SetValue(engine::World& world, std::string_view name, float value);
  /// A registered axis's value; 0 for other names, or when `world` has no controller.
  static float AxisInput(engine::World& world, std::string_view name);
  /// The controller of `world` if it has one; unlike Instance, never makes one.
  static InputController* existing(engine::World& world);

  /// True while a key, a gamepad or an automation hold drives the axis.
  bool deviceHolds(std::string_view name) const;

  void onUpdate() override;
  void onDisable() override;

 private:
  // What a ramp works towards, taken from its control when it starts.
  struct Ramp {
    std::string name;
    float goal = 0;
    float rate = 0;
  };
  // What the player's devices did to one axis by the last frame.
  struct DeviceHold {
    const char* name;
    /// Where the held keys pushed it (-1, 0, +1).
    float keys = 0;
    /// A gamepad axis or an automation hold set it directly.
    bool direct = false;
  };

  static Ramp rampOf(IButtonAxis& control);
  AxisValue* entry(std::string_view name);
  void press(const Ramp& ramp);
  void release(const Ramp& ramp);
  engine::Routine Rise(Ramp ramp);
  engine::Routine Fall(Ramp ramp);
  void feed(const engine::Input& input, DeviceHold& hold);
  /// Stops the ramps running on a name, so a device takes it over from where it is.
  void takeOver(std::string_view name);

  std::array<DeviceHold, 2> devices_{{{"Horizontal"}, {"Vertical"}}};
};
