/*
 * Checks the inverse kinematics stage of the Animator on a two-bone arm and a head. In each frame
 * the components update, then late-update, and then the figure's Driver gets its IK pass, where it
 * hands the animator a goal and weights; the arm is bent to them before the frame ends. The tests
 * move the target or change the weights, run frames and compare the bones' world positions. The
 * expected positions rest on the bone lengths and the shoulder height set in ArmFixture.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Notes its frame hooks and IK passes; in its IK pass it pins the right hand to `target`.
struct Driver : Component {
  // While null, notes are dropped, so tests that do not look at the order of calls can leave it
  // unset.
  Journal* journal = nullptr;
  std::string name = "driver";
  // While null, the pass is noted but no goal is given to the animator.
  Object* target = nullptr;
  float weight = 1;
  float rotationWeight = 0;
  void onUpdate() override { note("update"); }
  void onLateUpdate() override { note("late"); }
  // Goal and weights are handed over afresh in each pass, so a test can change the target or a
  // weight between frames and see it in the next one.
  void onIK(int layer) override {
    note("ik" + std::to_string(layer));
    auto* animator = getComponent<Animator>();
    if (!animator || !target) return;
    animator->setIKPosition(AvatarGoal::RightHand, target->transform().position());
    animator->setIKRotation(AvatarGoal::RightHand, target->transform().rotation());
    animator->setIKPositionWeight(AvatarGoal::RightHand, weight);
    animator->setIKRotationWeight(AvatarGoal::RightHand, rotationWeight);
  }
  void note(const std::string& what) {
    if (journal) journal->push_back(name + ":" + what);
  }
};

// A figure with one arm along +X: two bones of 0.5, bent slightly back (towards -Z) at the elbow.
struct ArmFixture : ::testing::Test {
  World world;
  AnimationSystem system{world};
  Object& figure = world.createObject("Figure");
  Object& shoulder = world.createObject("Shoulder", &figure.transform());
  Object& elbow = world.createObject("Elbow", &shoulder.transform());
  Object& hand = world.createObject("Hand", &elbow.transform());
  Object& target = world.createObject("Target");
  Animator& animator = figure.addComponent<Animator>();
  Driver& driver = figure.addComponent<Driver>();

  // Each bone is 0.5 long, as (0.4, 0, 0.3) has length 0.5. At rest the shoulder is at (0, 1, 0)
  // and the hand at (0.8, 1, 0); a straight arm reaches 1. Bone paths are given from the figure
  // down.
  ArmFixture() {
    world.addSubsystem(system);
    shoulder.transform().setLocalPosition({0, 1, 0});
    elbow.transform().setLocalPosition({0.4f, 0, -0.3f});
    hand.transform().setLocalPosition({0.4f, 0, 0.3f});
    animator.limbs = {{AvatarGoal::RightHand, "Shoulder", "Shoulder/Elbow", "Shoulder/Elbow/Hand"}};
    driver.target = &target;
  }

  glm::vec3 shoulderAt() const { return shoulder.transform().position(); }
  glm::vec3 elbowAt() const { return elbow.transform().position(); }
  glm::vec3 handAt() const { return hand.transform().position(); }
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(glm::length(actual - expected), 0.f, tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
      << expected.z << ")";
}

TEST_F(ArmFixture, IkPassRunsOncePerFrameAfterEveryLateUpdate) {
  Journal j;
  driver.journal = &j;
  // A second component on the figure, disabled, and one on another object: neither hears the pass.
  Driver& quiet = figure.addComponent<Driver>();
  quiet.journal = &j;
  quiet.name = "quiet";
  quiet.setEnabled(false);
  // This object carries no Animator, which is why its driver is updated but gets no IK pass.
  Driver& other = world.createObject("Other").addComponent<Driver>();
  other.journal = &j;
  other.name = "other";

  world.runFrames(2);
  EXPECT_THAT(j, ElementsAre("driver:update", "other:update", "driver:late", "other:late", "driver:ik0",
                             "driver:update", "other:update", "driver:late", "other:late", "driver:ik0"));
}

TEST_F(ArmFixture, HandReachesAGoalInReachAndStretchesTowardsOneBeyond) {
  const glm::vec3 targets[] = {
      {0.6f, 1.3f, 0.2f},  // in front, a little up
      {0.2f, 0.6f, 0.1f},  // close in, well folded
      {0, 1.9f, 0},        // straight up
      {-0.5f, 1, -0.5f},   // behind
      {3, 1, 0},           // out of reach along the arm
      {0, -2, 2},          // out of reach below and ahead
  };
  for (const glm::vec3& goal : targets) {
    SCOPED_TRACE(testing::Message() << "goal " << goal.x << ", " << goal.y << ", " << goal.z);
    target.transform().setPosition(goal);
    world.frame(1.0 / 60);
    const glm::vec3 s = shoulderAt();
    // The bones may turn but not stretch, whether or not the goal is in reach.
    EXPECT_NEAR(glm::length(elbowAt() - s), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(handAt() - elbowAt()), 0.5f, 1e-4f);
    const float distance = glm::length(goal - s);
    // 1 is the two bone lengths together. The first goal is (0.6, 0.3, 0.2) from the shoulder, a
    // distance of 0.7, so the hand must meet it; (3, 1, 0) is 3 away, so the arm straightens and
    // the hand stops at (1, 1, 0).
    if (distance <= 1.f) {
      expectNear(handAt(), goal);
    } else {
      const glm::vec3 dir = (goal - s) / distance;
      expectNear(handAt(), s + dir);
      expectNear(elbowAt(), s + dir * 0.5f);
    }
  }
}

TEST_F(ArmFixture, WeightsBlendFromThePoseTheMotionsLeftAndZeroReturnsToIt) {
  // Taken before any frame runs, so it is the pose without any IK applied.
  const glm::vec3 rest = handAt();
  const glm::vec3 goal{0.3f, 1.5f, 0.3f};
  target.transform().setPosition(goal);
  target.transform().setRotation(eulerToQuat({0, 90, 0}));

  driver.rotationWeight = 1;
  world.frame(1.0 / 60);
  expectNear(handAt(), goal);
  EXPECT_LT(angle(hand.transform().rotation(), eulerToQuat({0, 90, 0})), 0.01f);

  // Half weight reaches half way from the rest pose, every frame again rather than creeping on.
  driver.weight = 0.5f;
  driver.rotationWeight = 0;
  // The hand starts these frames at the goal, so blending from the last result would leave it
  // there. Blending from the rest pose (0.8, 1, 0) gives (0.55, 1.25, 0.15) each time.
  world.runFrames(3);
  expectNear(handAt(), lerp(rest, goal, 0.5f));

  driver.weight = 0;
  world.frame(1.0 / 60);
  expectNear(handAt(), rest);
  EXPECT_LT(angle(hand.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(ArmFixture, TheElbowBendsTowardsTheHintOrKeepsItsPlane) {
  // The goal is straight out from the shoulder, so the elbow could sit anywhere on a circle around
  // that line, about 0.36 from it. The hand's position does not settle which point; the present
  // bend or the hint does.
  const glm::vec3 goal{0.7f, 1, 0};
  target.transform().setPosition(goal);
  world.frame(1.0 / 60);
  EXPECT_LT(elbowAt().z, -0.1f) << "stays bent back, as it was";

  animator.limbs[0].bendHint = {0, 1, 0};
  world.frame(1.0 / 60);
  expectNear(handAt(), goal);
  // On that circle, straight up puts the elbow at a height of about 1.36.
  EXPECT_GT(elbowAt().y, 1.1f) << "bends up, towards the hint";
  EXPECT_NEAR(elbowAt().z, 0.f, 1e-3f);
}

TEST_F(ArmFixture, TheHeadTurnsToTheLookAtPosition) {
  Object& head = world.createObject("Head", &figure.transform());
  head.transform().setLocalPosition({0, 1.6f, 0});
  animator.lookAtBone = "Head";
  // The head is at the same height as this point, so it should turn level, halfway between +X and
  // +Z. These values are set outside an IK pass and still hold for the next frame.
  animator.setLookAtPosition({5, 1.6f, 5});
  animator.setLookAtWeight(1);
  world.frame(1.0 / 60);
  EXPECT_LT(angle(head.transform().forward(), glm::vec3(1, 0, 1)), 0.01f);
  animator.setLookAtWeight(0);
  world.frame(1.0 / 60);
  EXPECT_LT(angle(head.transform().forward(), kForward), 0.01f);
}

TEST_F(ArmFixture, MisconfiguredLimbsWarnOnceAndBendNothing) {
  // The first limb names a hand bone that does not exist; the second lists the elbow ahead of the
  // shoulder, its own parent.
  animator.limbs = {
      {AvatarGoal::RightHand, "Shoulder", "Shoulder/Elbow", "Shoulder/Wrist"},
      {AvatarGoal::RightHand, "Shoulder/Elbow", "Shoulder", "Shoulder/Elbow/Hand"},  // out of order
  };
  const glm::vec3 rest = handAt();
  target.transform().setPosition({0.3f, 1.5f, 0.3f});
  LogCapture log;
  world.runFrames(3);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("IK limb 'Shoulder/Wrist': a bone is missing", LogLevel::Warning));
  EXPECT_TRUE(log.contains("must sit below", LogLevel::Warning));
  // The driver still asks for the goal at full weight in each frame, so an unmoved hand shows that
  // both limbs were passed over.
  expectNear(handAt(), rest);
}

}  // namespace
