#pragma once
// The driving controls on a canvas: a world with input, a UI stage and the axis registry, and
// builders for the on-screen controls. Frames are one physics step (0.02 s) long, so every ramp
// step moves by exactly sensitivity x 0.02.

#include "engine/ui/UiFixture.h"

#include "engine/input/Input.h"
#include "game/input/CustomButton.h"
#include "game/input/InputController.h"
#include "game/input/InputSteer.h"

#include <string>

namespace inputtest {

class ControlsFixture : public enginetest::UiFixture {
 protected:
  static constexpr double kStep = 0.02;

  ControlsFixture() { step(); }

  /// A push button for `axis` with its top-left corner at `topLeft`, 200 pixels square.
  CustomButton& pedal(const std::string& axis, float goal, float rate, glm::vec2 topLeft = {0, 0}) {
    engine::Object& o = panel(axis + "Pedal", topLeft, {200, 200});
    // Set up before it is enabled, as a scene file would, so it registers under its own name.
    o.setActive(false);
    auto& b = o.addComponent<CustomButton>();
    b._name = axis;
    b._axisValue = goal;
    b._sensitivity = rate;
    o.setActive(true);
    return b;
  }

  void step(int n = 1) { world.runFrames(n, kStep); }
  /// Steps until `done` holds (at most a hundred steps) and says how many it took.
  template <class F>
  int stepsUntil(F done) {
    int n = 0;
    for (; !done() && n < 100; ++n) step();
    return n;
  }
  float axis(const std::string& name) { return InputController::AxisInput(world, name); }
  InputController& controller() { return InputController::Instance(world); }
  AxisValue& entry(const std::string& name) { return controller().Triggers.at(name); }

  engine::Input input{world};
};

}  // namespace inputtest
