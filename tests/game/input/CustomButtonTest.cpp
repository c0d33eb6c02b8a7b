/*
 * Presses on-screen pedals with simulated fingers and reads the axes they drive. Pointer events
 * are sent first and steps run afterwards, so an axis value follows from the number of steps a
 * finger was down. The pedals share one registry, where a newly enabled pedal can take over an
 * axis from one switched off.
 */
#include "ControlsFixture.h"

#include <gtest/gtest.h>

namespace inputtest {
namespace {

using Pedals = ControlsFixture;

TEST_F(Pedals, AFingerOnThePedalRampsItsAxisWhileAnotherFingerSteers) {
  CustomButton& gas = pedal("Vertical", 1, 2, {1000, 500});
  CustomButton& right = pedal("Horizontal", 1, 3, {100, 500});
  int clicks = 0;
  gas.onClick.join([&] { ++clicks; });
  ui.pointerDown(1, 1100, 600);
  step(10);
  ui.pointerDown(2, 200, 600);
  step(5);
  // Gas was held for 15 steps of 2 x 0.02, giving 0.6, and the steering pedal for 5 steps of 3 x
  // 0.02, giving 0.3.
  EXPECT_NEAR(axis("Vertical"), 0.6f, 1e-5f);
  EXPECT_NEAR(axis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_TRUE(gas.held());
  EXPECT_EQ(gas.state(), engine::Selectable::State::Normal) << "no pressed look";

  ui.pointerUp(2, 200, 600);
  ui.pointerUp(1, 1500, 900);  // lifted off the pedal still lets it go
  step();
  EXPECT_NEAR(axis("Vertical"), 0.6f, 1e-5f) << "the frame's physics step came before the release";
  step();
  EXPECT_NEAR(axis("Vertical"), 0.56f, 1e-5f) << "falling back";
  EXPECT_FALSE(right.held());
  EXPECT_EQ(clicks, 0) << "released elsewhere: no click";
  ui.pointerDown(3, 1100, 600);
  ui.pointerUp(3, 1100, 600);
  step();
  EXPECT_EQ(clicks, 1) << "a wired click still fires";
}

TEST_F(Pedals, APedalSwitchedOffUnderAFingerLetsItsAxisGo) {
  CustomButton& gas = pedal("Vertical", 1, 2, {1000, 500});
  ui.pointerDown(1, 1100, 600);
  step(10);
  // The control sets switch: this set goes, the next one registers the axis afresh.
  gas.object().setActive(false);
  CustomButton& other = pedal("Vertical", 1, 2, {1000, 500});
  // The axis had reached 0.4. Climbing on, it would be at its goal of 1 after these steps.
  step(30);
  EXPECT_EQ(axis("Vertical"), 0) << "no ramp climbs on with nobody pressing";
  EXPECT_FALSE(gas.held());
  ui.pointerUp(1, 1100, 600);
  ui.pointerDown(2, 1100, 600);
  step(5);
  EXPECT_NEAR(axis("Vertical"), 0.2f, 1e-5f) << "the new set's pedal drives";
  EXPECT_TRUE(other.held());

  other.interactable = false;
  ui.pointerUp(2, 1100, 600);
  ui.pointerDown(3, 1100, 600);
  // From 0.2 the axis needs 5 steps to fall to 0, while a press that counted would have taken it
  // to 1.
  step(40);
  EXPECT_EQ(axis("Vertical"), 0) << "a pedal that is not interactable starts nothing";
}

}  // namespace
}  // namespace inputtest
