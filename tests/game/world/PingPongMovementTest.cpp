// The oscillator: distance × cos(t × frequency) about the rest position it finds on its first
// frame, in world space or relative to its parent.

#include "engine/core/World.h"
#include "game/world/PingPongMovement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Steps a world in sixtieths of a second and compares the oscillator's position with the cosine
// worked out by hand. The first frame fixes the rest position, so objects are placed before it and
// a parent is moved only after it.
constexpr double kFrame = 1.0 / 60;

TEST(PingPongMovementTest, SwingsTwoUnitsEachWayWithAPeriodOfTwoPi) {
  engine::World world;
  engine::Object& balloon = world.createObject("Balloon");
  balloon.transform().setPosition({3, 10, -4});
  auto& swing = balloon.addComponent<PingPongMovement>();
  // An axis with no distance stays at rest whatever its frequency, which is why x and z can be
  // compared exactly below.
  swing.distance = {0, 2, 0};
  swing.frequency = {0, 1, 0};

  world.frame(kFrame);
  EXPECT_EQ(swing.startAngles, glm::vec3(3, 10, -4));
  EXPECT_NEAR(balloon.transform().position().y, 12, 1e-3f) << "it starts at the top of its swing";

  // Tops of the swing (the frames where the height peaks) come a period apart.
  std::vector<double> tops;
  float low = 100, high = -100, before = 12, last = 12;
  // 1200 frames are 20 s, a little over three periods of 6.283 s.
  for (int i = 0; i < 60 * 20; ++i) {
    world.frame(kFrame);
    const glm::vec3 p = balloon.transform().position();
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.z, -4);
    low = std::min(low, p.y);
    high = std::max(high, p.y);
    // A peak is only known one frame late, hence the time less a frame. The strict first
    // comparison skips the starting height and counts two equal samples at a top once.
    if (last > before && last >= p.y) tops.push_back(world.time().time() - kFrame);
    before = last;
    last = p.y;
  }
  EXPECT_NEAR(high, 12, 1e-3f);
  EXPECT_NEAR(low, 8, 1e-3f);
  ASSERT_GE(tops.size(), 2u);
  // Each top is found to the nearest frame, so the difference of two may be off by two frames.
  EXPECT_NEAR(tops[1] - tops[0], 6.283, 2 * kFrame);
}

TEST(PingPongMovementTest, LocalSwingsFollowTheParentAndWorldSwingsDoNot) {
  engine::World world;
  engine::Object& cart = world.createObject("Cart");
  engine::Object& local = world.createObject("Local", &cart.transform());
  engine::Object& global = world.createObject("Global", &cart.transform());
  for (engine::Object* o : {&local, &global}) {
    o->transform().setLocalPosition({1, 0, 0});
    auto& swing = o->addComponent<PingPongMovement>();
    swing.distance = {0.5f, 0, 0};
    swing.frequency = {2, 0, 0};
    swing.space = o == &local ? engine::Space::Self : engine::Space::World;
  }
  world.frame(kFrame);
  // Moved after both have taken their rest positions, so only the local one is carried along.
  cart.transform().setPosition({0, 0, 50});
  world.runFrames(30, kFrame);
  EXPECT_NEAR(local.transform().position().z, 50, 1e-4f) << "rest relative to the parent";
  EXPECT_NEAR(global.transform().position().z, 0, 1e-4f) << "rest where it stood in the world";
  EXPECT_NEAR(local.transform().localPosition().x, 1 + 0.5f * std::cos(2 * world.time().time()), 1e-4f);
}

}  // namespace
