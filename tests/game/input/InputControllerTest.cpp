/*
 * Drives named input axes through InputController and reads them back, first from on-screen
 * buttons, then from keys, a gamepad stick and an automation hold. Buttons made by pedal() with a
 * name, a goal and a rate register an entry under that name in Triggers; a press starts the ramp
 * kept in coStart, a release the one in coEnd, and both move the entry's single value. Apart from
 * the ramp step that runs inside a press or release, time passes through step(), so the expected
 * numbers are counts of such steps.
 */
#include "ControlsFixture.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace inputtest {
namespace {

using Registry = ControlsFixture;

// At a rate of 2 and 0.02 s a step the axis moves 0.04 at a time. Both counts add 1 for the step
// that the press or the release runs itself.
TEST_F(Registry, AHeldButtonReachesExactlyItsGoalInHalfASecondAndItsReleaseFallsBackAlike) {
  CustomButton& gas = pedal("Vertical", 1, 2);
  controller().OnPointerDown(gas);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.04f) << "the first step runs inside the press";
  // 25 steps of 0.04 are half a second; one step of slack for the sums of a float.
  const int up = 1 + stepsUntil([&] { return axis("Vertical") == 1; });
  EXPECT_EQ(axis("Vertical"), 1.f);
  EXPECT_GE(up, 25);
  EXPECT_LE(up, 26);
  step();
  EXPECT_FALSE(entry("Vertical").coStart.running()) << "at its goal the rise ends";

  controller().OnPointerUp(gas);
  const int down = 1 + stepsUntil([&] { return axis("Vertical") == 0; });
  EXPECT_EQ(axis("Vertical"), 0.f);
  EXPECT_GE(down, 25);
  EXPECT_LE(down, 26);
  step();
  EXPECT_FALSE(entry("Vertical").coEnd.running());
}

// Each call runs one step of its own on top of those asked for: 13 x 0.04 = 0.52 up, 6 x 0.04 =
// 0.24 down to 0.28, then 3 x 0.04 = 0.12 up to 0.40.
TEST_F(Registry, AReleaseHalfwayFallsFromWhereItIsAndAPressHalfwayRisesFromThere) {
  CustomButton& gas = pedal("Vertical", 1, 2);
  controller().OnPointerDown(gas);
  step(12);
  EXPECT_NEAR(axis("Vertical"), 0.52f, 1e-5f);
  const engine::RoutineHandle rise = entry("Vertical").coStart;
  controller().OnPointerUp(gas);
  EXPECT_FALSE(rise.running()) << "the fall stops the rise";
  step(5);
  EXPECT_NEAR(axis("Vertical"), 0.28f, 1e-5f) << "falling only, from 0.52";
  const engine::RoutineHandle fall = entry("Vertical").coEnd;
  controller().OnPointerDown(gas);
  EXPECT_FALSE(fall.running()) << "the rise stops the fall";
  step(2);
  EXPECT_NEAR(axis("Vertical"), 0.40f, 1e-5f) << "rising only, from 0.28";
}

TEST_F(Registry, TwoButtonsSharingANameShareOneValue) {
  CustomButton& left = pedal("Horizontal", -1, 2);
  CustomButton& right = pedal("Horizontal", 1, 2);
  ASSERT_EQ(controller().Triggers.size(), 1u);
  controller().OnPointerDown(left);
  step(4);
  const engine::RoutineHandle leftRise = entry("Horizontal").coStart;
  controller().OnPointerDown(right);
  EXPECT_TRUE(leftRise.running()) << "a second press does not stop the first one's rise";
  EXPECT_FALSE(entry("Horizontal").coStart == leftRise) << "the later press is the one recorded";
  step(5);
  // The left press takes five steps to -0.20 and the step inside the right press lifts that to
  // -0.16; from then on -0.04 and +0.04 cancel in every step.
  EXPECT_NEAR(axis("Horizontal"), -0.16f, 1e-5f) << "the two rises pull the one value both ways";
}

TEST_F(Registry, EntriesByNameOnly) {
  CustomButton& gas = pedal("Vertical", 1, 2);
  // Pressing at the goal ends the rise in its first step, with no change.
  InputController::SetValue(world, "Vertical", 1);
  controller().OnPointerDown(gas);
  EXPECT_FALSE(entry("Vertical").coStart.running());
  EXPECT_EQ(axis("Vertical"), 1);

  // Registering again drops the axis to 0; a ramp still running carries on, on the new entry.
  InputController::SetValue(world, "Vertical", 0.5f);
  controller().OnPointerUp(gas);
  step(2);
  gas.setEnabled(false);
  gas.setEnabled(true);
  EXPECT_EQ(axis("Vertical"), 0);
  InputController::SetValue(world, "Vertical", 0.2f);
  step();
  // The fall begun before the button registered again takes one step of 0.04 off the 0.2 written
  // to the fresh entry.
  EXPECT_NEAR(axis("Vertical"), 0.16f, 1e-5f);

  // A name nobody registered ignores presses, releases and writes, and reads 0.
  CustomButton& stray = pedal("Elsewhere", 1, 2);
  // Making the button registers its name, so the entry is erased by hand to get a live button
  // without one.
  controller().Triggers.erase("Elsewhere");
  controller().OnPointerDown(stray);
  controller().OnPointerUp(stray);
  InputController::SetValue(world, "Elsewhere", 3);
  EXPECT_EQ(controller().Triggers.count("Elsewhere"), 0u);
  EXPECT_EQ(axis("Elsewhere"), 0);

  // A rate of 0 never moves: the rise idles a step at a time until a release stops it.
  CustomButton& stuck = pedal("Stuck", 1, 0);
  controller().OnPointerDown(stuck);
  step(10);
  EXPECT_TRUE(entry("Stuck").coStart.running());
  EXPECT_EQ(axis("Stuck"), 0);
  controller().OnPointerUp(stuck);
  EXPECT_FALSE(entry("Stuck").coStart.running());

  // Disabling the controller forgets every entry, and the ramps end at their next step.
  controller().OnPointerDown(gas);
  // The handle is copied first because disabling the controller empties Triggers, and the entry
  // holding it goes too.
  const engine::RoutineHandle rise = entry("Vertical").coStart;
  controller().setEnabled(false);
  EXPECT_TRUE(controller().Triggers.empty());
  step();
  EXPECT_FALSE(rise.running());
  EXPECT_EQ(axis("Vertical"), 0);
}

TEST(RegistryWorld, AWorldWithoutControlsReadsZero) {
  engine::World world;
  EXPECT_EQ(InputController::AxisInput(world, "Vertical"), 0);
  InputController::SetValue(world, "Vertical", 1);
  EXPECT_EQ(InputController::existing(world), nullptr) << "reading and writing make no controller";
}

using Devices = ControlsFixture;

TEST_F(Devices, AKeyTapFeathersTheThrottleAndAHeldKeyWinsOverTheScreen) {
  CustomButton& brake = pedal("Vertical", -1, 3);
  input.inject({.type = engine::InputEvent::Type::KeyDown, .key = engine::Key::W});
  step(5);
  // A key is read when the world steps, not inside the inject call, so five steps make exactly
  // five increments, with no extra one as for a screen press.
  EXPECT_NEAR(axis("Vertical"), 5 * InputController::kKeySensitivity * kStep, 1e-5f) << "ramps like a held pedal";
  EXPECT_TRUE(controller().deviceHolds("Vertical"));
  controller().OnPointerDown(brake);
  InputController::SetValue(world, "Vertical", -1);
  step();
  EXPECT_NEAR(axis("Vertical"), 0.24f, 1e-5f) << "the screen is not heard while the key holds the axis";

  input.inject({.type = engine::InputEvent::Type::KeyUp, .key = engine::Key::W});
  // The brake is still pressed on the screen here, yet the axis settles at 0 instead of being
  // pulled towards its goal of -1.
  step(20);
  EXPECT_EQ(axis("Vertical"), 0) << "let go, it falls back like a pedal";
  EXPECT_FALSE(controller().deviceHolds("Vertical"));
  InputController::SetValue(world, "Vertical", -0.5f);
  EXPECT_EQ(axis("Vertical"), -0.5f) << "the screen speaks again";
}

TEST_F(Devices, AGamepadOrAnAutomationHoldSetsTheAxisDirectlyAndStopsTheRampsOnIt) {
  CustomButton& left = pedal("Horizontal", -1, 3);
  pedal("Vertical", 1, 2);
  controller().OnPointerDown(left);
  // The left button's ramp must be under way towards -1 before the stick moves, so that the stick
  // has something to stop; the button is not released in this test.
  step(2);
  input.inject({.type = engine::InputEvent::Type::GamepadAxis, .pad = engine::GamepadAxis::LeftX, .value = 0.6f});
  step();
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f) << "past the stick's dead zone, stretched";
  EXPECT_FALSE(entry("Horizontal").coStart.running());
  InputController::SetValue(world, "Horizontal", 0);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f);
  input.inject({.type = engine::InputEvent::Type::GamepadAxis, .pad = engine::GamepadAxis::LeftX, .value = 0});
  step();
  EXPECT_EQ(axis("Horizontal"), 0) << "a stick let go leaves the axis at rest";

  input.holdAxis("Vertical", 0.3f);
  step();
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.3f);
  input.releaseAxis("Vertical");
  step();
  EXPECT_EQ(axis("Vertical"), 0);
}

}  // namespace
}  // namespace inputtest
