#include "app/bot/CoverPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(CoverPattern, PassesCoverTheWholeWidthWithNoGapWiderThanTheMachine) {
  struct Case {
    float from, to, width;
    std::size_t passes;
  };
  const Case cases[] = {
      {-36, -12, 8, 3},   // exact fit: the passes touch
      {-36, -12, 7.2f, 4}, // a little narrower: one more pass, overlapping
      {0, 30, 12, 3},
      {0, 5, 12, 1},      // narrower than the machine: one pass down the middle
  };
  for (const Case& c : cases) {
    auto offsets = CoverPattern::passOffsets(c.from, c.to, c.width, c.from);
    ASSERT_EQ(offsets.size(), c.passes) << c.from << ".." << c.to << " by " << c.width;
    std::sort(offsets.begin(), offsets.end());
    if (c.passes == 1) {
      EXPECT_FLOAT_EQ(offsets[0], (c.from + c.to) / 2);
      continue;
    }
    EXPECT_FLOAT_EQ(offsets.front() - c.width / 2, c.from);
    EXPECT_FLOAT_EQ(offsets.back() + c.width / 2, c.to);
    for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_LE(offsets[i] - offsets[i - 1], c.width + 1e-4f);
  }
}

TEST(CoverPattern, StartsOnTheSideNearestTheVehicle) {
  EXPECT_FLOAT_EQ(CoverPattern::passOffsets(0, 24, 8, 30).front(), 20);
  EXPECT_FLOAT_EQ(CoverPattern::passOffsets(0, 24, 8, -5).front(), 4);
}

TEST(CoverPattern, PathRunsEachPassPastBothEndsAndTurnsOutsideTheField) {
  const glm::vec2 lo(-36, -46), hi(-12, -22);
  const float headland = 5;
  const auto path = CoverPattern::path(lo, hi, 8, {-24, -60}, headland, 4, true);
  ASSERT_GE(path.size(), 6u);
  // From the south end, where the vehicle is: the first pass runs north.
  EXPECT_FLOAT_EQ(path[0].y, lo.y - headland);
  EXPECT_FLOAT_EQ(path[1].y, hi.y + headland);
  EXPECT_FLOAT_EQ(path[0].x, path[1].x);
  for (glm::vec2 p : path) {
    const bool inside = p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
    EXPECT_FALSE(inside) << "only passes cross the field: " << p.x << ", " << p.y;
  }
  // The last pass ends at the far side from the first one.
  EXPECT_FLOAT_EQ(std::fabs(path.back().x - path.front().x), 16);
}

}  // namespace
