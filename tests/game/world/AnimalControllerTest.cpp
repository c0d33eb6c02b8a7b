// Farm animals: a decision every 3 s among four states drawn from the engine's random numbers, a
// walk to a random walking point on a 3, and a fresh decision when another animal touches them.

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/world/AnimalController.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Quarter-second frames: 3 s of decisions are exactly 12 frames.
constexpr double kFrame = 0.25;

class AnimalControllerTest : public ::testing::Test {
 protected:
  AnimalControllerTest() { physics.setGravity(glm::vec3(0)); }

  /// A walking-point parent with children at these places.
  engine::Object& pasture(const std::vector<glm::vec3>& points) {
    engine::Object& p = world.createObject("Pasture");
    for (const glm::vec3& at : points) world.createObject("Point", &p.transform()).transform().setPosition(at);
    return p;
  }

  /// A body with a trigger box, as an animal (or whatever it meets) has.
  static void giveBody(engine::Object& o) {
    o.addComponent<engine::RigidBody>().isKinematic = true;
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = glm::vec3(1);
    box.isTrigger = true;
  }

  /// An animal at the origin, its Animator's "Speed" starting at 7 so a write shows.
  AnimalController& animal(engine::Object* walkingPoints) {
    engine::Object& o = world.createObject("Cow");
    o.setTag("Cow");
    o.addComponent<engine::Animator>().parameters = {{"Speed", engine::AnimParameter::Kind::Float, 7}};
    giveBody(o);
    AnimalController& a = o.addComponent<AnimalController>();
    a.WayPointMananger = walkingPoints;
    return a;
  }

  static float speedShown(const AnimalController& a) { return a.anim->getFloat("Speed"); }
  void seconds(double s) { world.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }

  engine::World world{42};
  engine::PhysicsWorld physics{world};
};

TEST_F(AnimalControllerTest, DecidesEveryThreeSecondsAmongFourStatesWithEqualChances) {
  // No walking points: a 3 has nowhere to go, so the animal stays put and decisions keep coming.
  AnimalController& cow = animal(&pasture({}));
  std::array<int, 4> seen{};
  constexpr int kPerDecision = 12;
  for (int frame = 1; frame <= 400 * kPerDecision; ++frame) {
    world.frame(kFrame);
    const int sinceDecision = frame % kPerDecision;
    ASSERT_EQ(cow.Delaytime, 3 - 0.25f * static_cast<float>(sinceDecision)) << "frame " << frame;
    if (sinceDecision == 0) {
      ++seen[static_cast<std::size_t>(cow.Decision)];
      EXPECT_FALSE(cow.isMove);
      EXPECT_EQ(cow.AnimSpeed, cow.Decision == 3 ? 0 : cow.Decision);
    } else {
      EXPECT_EQ(speedShown(cow), cow.AnimSpeed) << "the state shows from the frame after the decision";
    }
  }
  for (int v = 0; v < 4; ++v) EXPECT_NEAR(seen[static_cast<std::size_t>(v)], 100, 35) << "state " << v;
  EXPECT_EQ(cow.transform().position(), glm::vec3(0));
}

TEST_F(AnimalControllerTest, AThreeWalksToARandomWalkingPointAndStopsThere) {
  const std::vector<glm::vec3> points{{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}};
  AnimalController& cow = animal(&pasture(points));
  for (int i = 0; i < 100 && !cow.isMove; ++i) seconds(3);
  ASSERT_TRUE(cow.isMove) << "a 3 within 100 decisions";
  EXPECT_EQ(cow.Decision, 3);
  EXPECT_EQ(cow.WayPoints.size(), 3u);
  const glm::vec3 goal = points[static_cast<std::size_t>(cow.currentwaypoint)];

  // 2 units a second, facing the point; no decision while walking, though 3 s go by.
  const glm::vec3 from = cow.transform().position();
  seconds(4);
  EXPECT_NEAR(glm::distance(cow.transform().position(), from), 8, 1e-3f);
  EXPECT_NEAR(glm::dot(cow.transform().forward(), glm::normalize(goal - from)), 1, 1e-4f);
  EXPECT_TRUE(cow.isMove);
  EXPECT_EQ(speedShown(cow), 3);

  seconds(1);
  EXPECT_FALSE(cow.isMove);
  EXPECT_EQ(cow.AnimSpeed, 0);
  EXPECT_LE(glm::distance(cow.transform().position(), goal), 0.5f);
  world.frame(kFrame);
  EXPECT_EQ(speedShown(cow), 0);
}

TEST_F(AnimalControllerTest, WithoutWalkingPointsParentItDoesNothingAtAll) {
  AnimalController& cow = animal(nullptr);
  seconds(10);
  EXPECT_EQ(cow.Delaytime, 3);
  EXPECT_EQ(speedShown(cow), 7) << "not even the animation parameter";
  EXPECT_EQ(cow.transform().position(), glm::vec3(0));
}

TEST_F(AnimalControllerTest, TouchingAnotherAnimalStopsItAndDecidesAtOnce) {
  AnimalController& cow = animal(&pasture({{0, 0, 20}, {5, 0, 20}}));
  cow.Delaytime = 100;
  world.frame(kFrame);
  // Sent walking towards the first point, through a bystander on the way.
  cow.currentwaypoint = 0;
  cow.isMove = true;
  engine::Object& tractor = world.createObject("Tractor");
  tractor.setTag("Vehicle");
  tractor.transform().setPosition({0, 0, 3});
  giveBody(tractor);
  engine::Object& other = world.createObject("OtherCow");
  other.setTag("Cow");
  other.transform().setPosition({0, 0, 8});
  giveBody(other);

  seconds(2.5);
  EXPECT_TRUE(cow.isMove) << "a vehicle is not an animal";
  engine::Random expected = world.random();
  seconds(1.5);
  const int decision = expected.range(0, 4);
  EXPECT_EQ(cow.Decision, decision);
  EXPECT_EQ(cow.isMove, decision == 3) << "it walks off again only on a 3";
  if (decision == 3) {
    EXPECT_EQ(cow.currentwaypoint, expected.range(0, 2));
  }
  EXPECT_LT(cow.transform().position().z, 8) << "stopped at the other animal";
}

}  // namespace
