#include "app/bot/PurePursuit.h"

#include <gtest/gtest.h>

namespace {

// A tractor-like vehicle: steer +1 turns it clockwise seen from above (its yaw grows).
const PurePursuit::Geometry kTractor{2.3f, 32};

TEST(PurePursuit, SteersTowardsTheSideTheAimLiesOnInBothDirections) {
  struct Case {
    const char* what;
    glm::vec2 aim;  // the vehicle stands at the origin facing +z
    bool reversing;
    int sign;
  };
  const Case cases[] = {
      {"ahead and to the right (+x)", {2, 8}, false, +1},
      {"ahead and to the left", {-2, 8}, false, -1},
      {"straight ahead", {0, 8}, false, 0},
      // Backing with the wheels turned right swings the rear to the right.
      {"behind and to the right, backing", {2, -8}, true, +1},
      {"behind and to the left, backing", {-2, -8}, true, -1},
  };
  for (const Case& c : cases) {
    PurePursuit pursuit({{0, 0}, c.aim});
    const float steer = pursuit.steer({0, 0}, {0, 1}, c.reversing, 20, kTractor);
    if (c.sign == 0) EXPECT_EQ(steer, 0) << c.what;
    else EXPECT_EQ(steer > 0 ? 1 : -1, c.sign) << c.what << ": " << steer;
  }
}

TEST(PurePursuit, TheRightOfAHeadingFollowsTheWorldsYaw) {
  // Facing +x (yaw 90), the vehicle's right is -z.
  PurePursuit pursuit({{0, 0}, {8, -2}});
  EXPECT_GT(pursuit.steer({0, 0}, {1, 0}, false, 20, kTractor), 0);
}

TEST(PurePursuit, FullLockForAnAimBehindWhenDrivingForward) {
  EXPECT_EQ(PurePursuit::steerTowards(0.5f, -3, kTractor), 1);
  EXPECT_EQ(PurePursuit::steerTowards(-0.5f, -3, kTractor), -1);
  // Far to the side but ahead: clamped to full lock, never past it.
  EXPECT_EQ(PurePursuit::steerTowards(5, 0.5f, kTractor), 1);
}

TEST(PurePursuit, AimsAlongThePathInOrderEvenWhereItRunsBackBesideItself) {
  // Up one pass and down the next, 4 m apart: standing at the start of the first pass the aim
  // must lie up that pass, not on the neighbouring one that is as near.
  PurePursuit pursuit({{0, 0}, {0, 20}, {4, 20}, {4, 0}});
  EXPECT_FLOAT_EQ(pursuit.aim({3, 1}, 5).x, 0);
  EXPECT_FLOAT_EQ(pursuit.remaining({0, 10}), 10 + 4 + 20);
  // Past the end the aim is the last point.
  EXPECT_EQ(pursuit.aim({0, 19}, 100), glm::vec2(4, 0));
}

}  // namespace
