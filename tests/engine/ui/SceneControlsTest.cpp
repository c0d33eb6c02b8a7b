/*
 * Checks that tapping a button with ToggleOnClick flips its target's active flag: one tap hides
 * the panel, and a second at the same point shows it again.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ToggleOnClick.h"

using namespace engine;

namespace {

using SceneControlsTest = enginetest::UiFixture;

}  // namespace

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
