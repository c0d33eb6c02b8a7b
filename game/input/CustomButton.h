#pragma once
// An on-screen push button that feeds a named axis of InputController: enabled, it registers
// its name (the axis drops to 0); a finger going down on it starts the axis's rise towards
// axisValue, the finger coming up its fall back to 0, each at sensitivity units per second. The
// pedals and steering buttons of the driving controls.
//
// Press and release do only that: the button shows no pressed state. Its click hook, if anything
// joins it, still fires as any button's does. Disabled while a finger is on it (its control set
// switched away under the finger), it releases its axis, so the ramp does not climb on with no
// finger to let it go.

#include "engine/ui/Button.h"
#include "game/input/ButtonAxisFields.h"

#include <vector>

/// Its settings are ButtonAxisFields': `_name`, `_axisValue`, `_sensitivity`.
class CustomButton : public engine::Button, public ButtonAxisFields {
 public:
  /// A finger is on the button now.
  bool held() const { return !fingers_.empty(); }

  void onEnable() override;
  void onDisable() override;
  void onPointerDown(engine::PointerEvent& e) override;
  void onPointerUp(engine::PointerEvent& e) override;
  void describe(engine::Fields& f) override;

 private:
  std::vector<int> fingers_;
};
