/*
 * Checks how an Animator turns named parameters into movement of a part: poses, spins and
 * one-shots. The tests share a fixture with one arm under a machine; they fill in the parameters
 * and motions, step the world by frames of a sixtieth of a second and read the arm's local
 * transform. Expected values follow from speed times time, so the frame counts and the speeds must
 * be changed together. Mistakes in the setup are checked through the captured log.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = AnimParameter::Kind;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A machine with one animated part under it, its Animator driven by the animation stage.
struct AnimFixture : ::testing::Test {
  // The order of these members matters: the system is built from the world, and the objects and
  // the animator are created in it, so the world must come first.
  World world;
  AnimationSystem system{world};
  Object& machine = world.createObject("Machine");
  Object& arm = world.createObject("Arm", &machine.transform());
  Animator& animator = machine.addComponent<Animator>();

  // Registering the system makes the world's frames drive it; the tests never step it themselves.
  AnimFixture() { world.addSubsystem(system); }

  // The unsigned angle in degrees between the arm and its unturned pose, about whatever axis it
  // has turned. A turn of -45 also reads 45, so a test that cares about the axis must check it
  // separately.
  float armYaw() const { return angle(arm.transform().localRotation(), glm::quat(1, 0, 0, 0)); }
};

TEST_F(AnimFixture, ParametersKeepWhatWasSetPerKind) {
  animator.parameters = {{"LiftUp", Kind::Bool}, {"Speed", Kind::Float, 2.5f}, {"Gear", Kind::Int, 3}, {"Honk", Kind::Trigger}};
  EXPECT_FALSE(animator.getBool("LiftUp"));
  EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 2.5f);
  EXPECT_EQ(animator.getInt("Gear"), 3);
  EXPECT_FALSE(animator.getBool("Honk"));

  animator.setBool("LiftUp", true);
  animator.setFloat("Speed", -0.75f);
  animator.setInt("Gear", -2);
  animator.setTrigger("Honk");
  EXPECT_TRUE(animator.getBool("LiftUp"));
  EXPECT_FLOAT_EQ(animator.getFloat("Speed"), -0.75f);
  EXPECT_EQ(animator.getInt("Gear"), -2);
  EXPECT_TRUE(animator.getBool("Honk"));
  animator.resetTrigger("Honk");
  EXPECT_FALSE(animator.getBool("Honk"));
  // The lookup is case-sensitive, so the lower-case name below is a different, undeclared
  // parameter.
  EXPECT_TRUE(animator.hasParameter("Gear"));
  EXPECT_FALSE(animator.hasParameter("gear"));
}

TEST_F(AnimFixture, UnknownOrMistypedParametersWarnOncePerNameAndChangeNothing) {
  animator.parameters = {{"LiftUp", Kind::Bool}};
  LogCapture log;
  animator.setBool("LiftUP", true);
  animator.setBool("LiftUP", true);
  EXPECT_FALSE(animator.getBool("LiftUP"));
  animator.setTrigger("Nope");
  animator.setFloat("LiftUp", 1.f);  // a bool, set as a float
  animator.setFloat("LiftUp", 1.f);
  EXPECT_FALSE(animator.getBool("LiftUp"));
  EXPECT_EQ(animator.getFloat("LiftUp"), 0.f);

  // Seven faulty calls leave three lines: two sets and a get of 'LiftUP', one trigger 'Nope', and
  // two sets and a get of 'LiftUp' as a float. Reading counts as well as writing, and a repeat of
  // the same mistake stays quiet.
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.contains("no parameter named 'LiftUP'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("no parameter named 'Nope'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("'LiftUp' is a bool parameter, not a float", LogLevel::Warning));
  EXPECT_TRUE(log.contains("Machine", LogLevel::Warning));
}

// A lift arm: pose A (down) while the bool is false, pose B (up) while true, at a fixed speed in
// either channel. It must arrive in exactly the time speed allows and never pass the pose.
TEST_F(AnimFixture, BoolDrivenPoseReachesBAndReturnsToAAtItsSpeedWithoutOvershoot) {
  struct Case {
    AnimMotion::Channel channel;
    glm::vec3 a, b;
    float speed;  // 90 degrees or 1.5 units take 60 frames
  };
  // Both cases cover their span in one second: 90 degrees at 90 a second, and a distance of 1.5,
  // the length of (0, 1.2, 0.9), at 1.5 a second. The frame counts below depend on this.
  const Case cases[] = {
      {AnimMotion::Channel::Rotation, {0, 0, 0}, {-90, 0, 0}, 90.f},
      {AnimMotion::Channel::Position, {0, 0, 0}, {0, 1.2f, 0.9f}, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel == AnimMotion::Channel::Rotation ? "rotation" : "position");
    // The cases share one arm, so each starts by clearing what the last one left in either
    // channel.
    arm.transform().setLocal(glm::vec3(0), glm::quat(1, 0, 0, 0));
    animator.parameters = {{"LiftUp", Kind::Bool}};
    animator.motions = {{AnimMotion::Kind::Pose, "Arm", "LiftUp", c.channel, {}, c.speed, {c.a, c.b}}};
    // Distance from pose A in the channel's own unit, degrees or length, which lets the same
    // checks serve both cases.
    const auto fromA = [&] {
      return c.channel == AnimMotion::Channel::Rotation ? angle(arm.transform().localRotation(), eulerToQuat(c.a))
                                                        : glm::length(arm.transform().localPosition() - c.a);
    };
    const float span = c.channel == AnimMotion::Channel::Rotation ? 90.f : glm::length(c.b - c.a);

    world.runFrames(5);
    EXPECT_NEAR(fromA(), 0.f, 1e-4f) << "stays at A while false";

    animator.setBool("LiftUp", true);
    float last = 0;
    // The move takes 60 frames; the 20 beyond them would show an arm that runs past B or drifts
    // back from it. Comparing with the previous frame also catches any step backwards on the way.
    for (int i = 1; i <= 80; ++i) {
      world.frame(kFrame);
      const float now = fromA();
      EXPECT_LE(now, span + 1e-3f) << "frame " << i;
      EXPECT_GE(now, last - 1e-4f) << "frame " << i;
      // Half of the 60 frames must give half the span, 45 degrees or 0.75 units, which holds only
      // if the speed is constant.
      if (i == 30) {
        EXPECT_NEAR(now, span / 2, span * 0.01f);
      }
      last = now;
    }
    EXPECT_NEAR(fromA(), span, span * 1e-3f);

    animator.setBool("LiftUp", false);
    world.runFrames(30);
    EXPECT_NEAR(fromA(), span / 2, span * 0.01f);
    // 30 more frames would finish the return; the other 10 show that it rests at A.
    world.runFrames(40);
    EXPECT_NEAR(fromA(), 0.f, span * 1e-3f);
  }
}

TEST_F(AnimFixture, SpinTurnsAtSpeedScaledByItsFloatAndStopsWithScaledTime) {
  animator.parameters = {{"HeaderSpeed", Kind::Float, 0.5f}};
  animator.motions = {{AnimMotion::Kind::Spin, "Arm", "HeaderSpeed", {}, {1, 0, 0}, 90.f}};
  world.runFrames(60);  // one second at half speed
  EXPECT_NEAR(armYaw(), 45.f, 0.05f);
  // The cross product of two unit vectors vanishes when they are parallel, so this checks the
  // axis, which armYaw leaves out.
  EXPECT_NEAR(glm::length(glm::cross(glm::axis(arm.transform().localRotation()), glm::vec3(1, 0, 0))), 0.f, 1e-4f);

  animator.setFloat("HeaderSpeed", 0.f);
  world.runFrames(30);
  EXPECT_NEAR(armYaw(), 45.f, 0.05f);

  // Half a second at -90 degrees a second undoes the 45 degrees gathered so far.
  animator.setFloat("HeaderSpeed", -1.f);  // backwards, at full speed
  world.runFrames(30);
  EXPECT_NEAR(armYaw(), 0.f, 0.2f);

  animator.setFloat("HeaderSpeed", 1.f);
  // The parameter asks for full speed here, so it is the stopped clock alone that holds the arm
  // still.
  world.time().setTimeScale(0);
  world.runFrames(30);
  EXPECT_NEAR(armYaw(), 0.f, 0.2f);
}

TEST_F(AnimFixture, SpinOnABoolTurnsOnlyWhileItIsTrue) {
  animator.parameters = {{"IsStart", Kind::Bool}};
  animator.motions = {{AnimMotion::Kind::Spin, "Arm", "IsStart", {}, {0, 1, 0}, 120.f}};
  world.runFrames(20);
  EXPECT_EQ(armYaw(), 0.f);
  // 30 frames at 120 degrees a second give 60 degrees. Clearing the bool afterwards leaves the arm
  // where it is, unlike a pose motion, which goes back.
  animator.setBool("IsStart", true);
  world.runFrames(30);
  EXPECT_NEAR(armYaw(), 60.f, 0.05f);
  animator.setBool("IsStart", false);
  world.runFrames(30);
  EXPECT_NEAR(armYaw(), 60.f, 0.05f);
}

TEST_F(AnimFixture, ANumberPicksOneOfSeveralPosesClampedToTheList) {
  animator.parameters = {{"Gear", Kind::Float}, {"Slot", Kind::Int}};
  const std::vector<glm::vec3> poses = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // At 1000 units a second a frame allows over 16 units of travel, more than the whole list spans,
  // so a single frame is enough to show which pose was picked.
  animator.motions = {{AnimMotion::Kind::Pose, "Arm", "Gear", AnimMotion::Channel::Position, {}, 1000.f, poses}};
  // Fractions go to the nearest index, 1.4 to 1 and 1.6 to 2; values outside the list stop at its
  // ends, 7 at 2 and -3 at 0.
  const std::pair<float, float> floatCases[] = {{0.f, 0}, {1.f, 1}, {1.4f, 1}, {1.6f, 2}, {7.f, 2}, {-3.f, 0}};
  for (auto [value, expectedX] : floatCases) {
    animator.setFloat("Gear", value);
    world.frame(kFrame);
    EXPECT_FLOAT_EQ(arm.transform().localPosition().x, expectedX) << "float " << value;
  }
  // The motion is edited in place, so the new parameter must take effect from the next frame
  // without setting up the animator again.
  animator.motions[0].parameter = "Slot";
  const std::pair<int, float> intCases[] = {{2, 2}, {1, 1}, {5, 2}, {-1, 0}};
  for (auto [value, expectedX] : intCases) {
    animator.setInt("Slot", value);
    world.frame(kFrame);
    EXPECT_FLOAT_EQ(arm.transform().localPosition().x, expectedX) << "int " << value;
  }
}

TEST_F(AnimFixture, TriggerPlaysTheOneShotOnceAndIsConsumed) {
  animator.parameters = {{"Tip", Kind::Trigger}};
  // Out one unit and back at 3 units a second: 40 frames in all.
  animator.motions = {{AnimMotion::Kind::OneShot, "Arm", "Tip", AnimMotion::Channel::Position, {}, 3.f,
                       {{0, 0, 0}, {0, 0, 1}}}};
  world.runFrames(10);
  EXPECT_FALSE(animator.isPlaying(0));

  animator.setTrigger("Tip");
  world.frame(kFrame);
  EXPECT_TRUE(animator.isPlaying(0));
  EXPECT_FALSE(animator.getBool("Tip")) << "consumed as the motion started";
  // The frame that consumed the trigger already moved the arm, so 1 + 19 makes the 20 frames of
  // the way out.
  world.runFrames(19);
  EXPECT_NEAR(arm.transform().localPosition().z, 1.f, 1e-4f);
  world.runFrames(20);
  EXPECT_NEAR(arm.transform().localPosition().z, 0.f, 1e-4f);
  EXPECT_FALSE(animator.isPlaying(0));
  world.runFrames(60);
  EXPECT_FALSE(animator.isPlaying(0)) << "one trigger, one play";
  EXPECT_EQ(arm.transform().localPosition().z, 0.f);

  // A trigger set while it plays waits for the end and plays it once more; a reset one does not.
  animator.setTrigger("Tip");
  world.runFrames(10);
  animator.setTrigger("Tip");
  world.runFrames(35);
  EXPECT_TRUE(animator.isPlaying(0));
  // 45 frames have run since the first trigger. The first play used 40, so the second is 5 frames
  // in: 5 / 60 s at 3 units a second is 0.25.
  EXPECT_NEAR(arm.transform().localPosition().z, 0.25f, 1e-4f);
  world.runFrames(40);
  EXPECT_FALSE(animator.isPlaying(0));
  // No frame runs between the set and the reset, so the animation stage never sees the trigger.
  animator.setTrigger("Tip");
  animator.resetTrigger("Tip");
  world.runFrames(5);
  EXPECT_FALSE(animator.isPlaying(0));
}

TEST_F(AnimFixture, BrokenMotionsWarnOnceAndLeaveTheRestRunning) {
  animator.parameters = {{"IsStart", Kind::Bool, 1}};
  animator.motions = {
      {AnimMotion::Kind::Spin, "NoSuchPart", "IsStart"},
      {AnimMotion::Kind::Spin, "Arm", "Undeclared"},
      {AnimMotion::Kind::Pose, "Arm", "IsStart"},  // no poses
      {AnimMotion::Kind::Spin, "Arm", "IsStart", {}, {0, 1, 0}, 60.f},
  };
  LogCapture log;
  world.runFrames(30);
  // 30 frames with three broken motions would give 90 lines if each frame warned.
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.contains("'NoSuchPart': no such part", LogLevel::Warning));
  EXPECT_TRUE(log.contains("no parameter named 'Undeclared'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("no poses", LogLevel::Warning));
  // The working motion comes last in the list, so reaching 30 degrees shows that the broken ones
  // before it do not cut the update short.
  EXPECT_NEAR(armYaw(), 30.f, 0.05f);
}

TEST_F(AnimFixture, InactiveOrDisabledAnimatorsDoNotMove) {
  animator.parameters = {{"IsStart", Kind::Bool, 1}};
  animator.motions = {{AnimMotion::Kind::Spin, "Arm", "IsStart", {}, {0, 1, 0}, 60.f}};
  animator.setEnabled(false);
  world.runFrames(30);
  EXPECT_EQ(armYaw(), 0.f);
  animator.setEnabled(true);
  machine.setActive(false);
  world.runFrames(30);
  EXPECT_EQ(armYaw(), 0.f);
  machine.setActive(true);
  world.runFrames(30);
  // 30 degrees is the turn of these last 30 frames alone; the 60 frames spent disabled or inactive
  // are not made up.
  EXPECT_NEAR(armYaw(), 30.f, 0.05f);
}

}  // namespace
