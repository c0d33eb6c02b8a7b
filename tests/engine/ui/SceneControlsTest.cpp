#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/AxisButton.h"
#include "engine/ui/ToggleOnClick.h"

using namespace engine;

namespace {

struct SceneControlsTest : enginetest::UiFixture {
  Input input{world};
  AxisButton& pedal = [this]() -> AxisButton& {
    Object& o = panel("Pedal", {100, 100}, {200, 200});
    auto& b = o.addComponent<AxisButton>();
    b.axis = "Vertical";
    b.value = 1;
    return b;
  }();
};

}  // namespace

TEST_F(SceneControlsTest, HoldsTheAxisWhileAFingerIsOnIt) {
  ui.pointerDown(1, 150, 150);
  frame();
  EXPECT_FLOAT_EQ(input.axisValue("Vertical"), 1.f);
  // A second finger on the same pedal keeps it held when the first lifts.
  ui.pointerDown(2, 160, 160);
  ui.pointerUp(1, 150, 150);
  frame();
  EXPECT_FLOAT_EQ(input.axisValue("Vertical"), 1.f);
  ui.pointerUp(2, 400, 400);  // released off the button still lets go
  frame();
  EXPECT_FLOAT_EQ(input.axisValue("Vertical"), 0.f);
}

TEST_F(SceneControlsTest, DisablingLetsGoAndANonInteractableButtonHoldsNothing) {
  ui.pointerDown(1, 150, 150);
  frame();
  pedal.setEnabled(false);
  EXPECT_FLOAT_EQ(input.axisValue("Vertical"), 0.f);
  pedal.setEnabled(true);
  pedal.interactable = false;
  ui.pointerDown(3, 150, 150);
  frame();
  EXPECT_FLOAT_EQ(input.axisValue("Vertical"), 0.f);
}

TEST_F(SceneControlsTest, ToggleOnClickShowsAndHidesItsTarget) {
  Object& help = panel("Help", {500, 100}, {300, 100});
  Object& button = panel("Hide", {500, 300}, {120, 120});
  button.addComponent<Button>();
  button.addComponent<ToggleOnClick>().target = help;
  tap({560, 360});
  EXPECT_FALSE(help.activeSelf());
  tap({560, 360});
  EXPECT_TRUE(help.activeSelf());
}
