#include "app/bot/NavGrid.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

// Every leg of a route stays on free ground.
void expectClear(const NavGrid& grid, const std::vector<glm::vec2>& route) {
  for (std::size_t i = 0; i + 1 < route.size(); ++i) EXPECT_TRUE(grid.clear(route[i], route[i + 1])) << "leg " << i;
}

TEST(NavGrid, AnOpenFieldIsCrossedInOneStraightLeg) {
  NavGrid grid({-20, -20}, {20, 20}, 1);
  const auto route = grid.route({-10, 0}, {10, 0});
  ASSERT_EQ(route.size(), 2u);
  EXPECT_EQ(route.front(), glm::vec2(-10, 0));
  EXPECT_EQ(route.back(), glm::vec2(10, 0));
}

TEST(NavGrid, RoutesRoundAWallAndAPondAndNeverThroughThem) {
  NavGrid grid({-30, -30}, {30, 30}, 1);
  // A wall across the direct line, open only at its north end, and a round pond beyond it.
  grid.blockBox({0, -5}, {1, 15}, 0);
  grid.blockCircle({10, 0}, 4);
  const auto route = grid.route({-10, 0}, {20, 0});
  ASSERT_GE(route.size(), 3u);
  expectClear(grid, route);
  bool north = false;
  for (glm::vec2 p : route) north = north || p.y > 10;
  EXPECT_TRUE(north) << "the only way round the wall is past its north end";
  for (glm::vec2 p : route) EXPECT_GT(glm::length(p - glm::vec2(10, 0)), 4.0f);
}

TEST(NavGrid, ATurnedBoxBlocksAlongItsOwnAxes) {
  NavGrid grid({-20, -20}, {20, 20}, 0.5f);
  // Long along its own forward axis, which yaw 90 turns to point along +x.
  grid.blockBox({0, 0}, {1, 8}, 90);
  EXPECT_TRUE(grid.blocked({7, 0}));
  EXPECT_FALSE(grid.blocked({0, 7}));
}

TEST(NavGrid, AGoalInsideAnObstacleIsReachedFromItsNearestFreeSide) {
  NavGrid grid({-20, -20}, {20, 20}, 1);
  grid.blockBox({10, 0}, {3, 3}, 0);
  // A marker just inside the box's west side, as one by a wall.
  const auto route = grid.route({-10, 0}, {8, 0});
  ASSERT_GE(route.size(), 2u);
  EXPECT_EQ(route.back(), glm::vec2(8, 0));
  EXPECT_LT(route[route.size() - 2].x, 7.0f);
}

TEST(NavGrid, NoRouteOutOfAClosedPen) {
  NavGrid grid({-20, -20}, {20, 20}, 1);
  grid.blockBox({0, 6}, {7, 1}, 0);
  grid.blockBox({0, -6}, {7, 1}, 0);
  grid.blockBox({6, 0}, {1, 7}, 0);
  grid.blockBox({-6, 0}, {1, 7}, 0);
  EXPECT_TRUE(grid.route({0, 0}, {15, 15}).empty());
}

}  // namespace
