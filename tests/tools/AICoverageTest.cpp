// The AI path's coverage figure: which tiles a worked stretch reaches, that turns count for
// nothing, and the figure for a generated path.

#include "tools/aicoverage/PathCoverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 6 x 6 field of 2 m tiles around the origin: three columns at x -3..-1, -1..1, 1..3.
const aicoverage::Field kSmall{{0, 0, 0}, {6, 6}, 2};

TEST(AICoverage, AWorkedStretchReachesTheTilesItsWidthOverlaps) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> path;
    float width;
    int covered;
  };
  const Case cases[] = {
      {"down the middle column, 2 wide: the neighbours only touch", {{0, 0, -3}, {0, 0, 3}}, 2, 3},
      {"a little wider reaches into them", {{0, 0, -3}, {0, 0, 3}}, 2.5f, 9},
      {"along an edge of the field", {{-3, 0, -3}, {-3, 0, 3}}, 2, 3},
      {"halfway down", {{0, 0, 3}, {0, 0, 0}}, 2, 2},
      {"a turn from the drive in to the first row works nothing",
       {{0, 0, -3}, {0, 0, -2}, {2, 0, 3}, {2, 0, 2}}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = aicoverage::PathCoverage(kSmall, c.path, c.width);
    EXPECT_EQ(got.tiles, 9);
    EXPECT_EQ(got.covered, c.covered);
  }
}

TEST(AICoverage, TheGeneratorsStripByTheNearerCornerStaysUnworked) {
  // The farm's first field entered 6 m from its west edge: four rows eastwards; at a width of 4
  // the drive in works the column either side of it and the strip's two columns stay.
  const aicoverage::Field farm{{-24, 0, -34}, {24, 24}, 2};
  const auto path = aicoverage::GeneratedPath(farm, {{-30, 0.02f, -18}, 180, 4});
  ASSERT_EQ(path.size(), 10u);
  const auto narrow = aicoverage::PathCoverage(farm, path, 4);
  EXPECT_EQ(narrow.covered, 120);
  EXPECT_DOUBLE_EQ(narrow.share(), 120.0 / 144);
  EXPECT_EQ(aicoverage::PathCoverage(farm, path, 12).covered, 144) << "a header's width works the strip on the way in";
}

}  // namespace
