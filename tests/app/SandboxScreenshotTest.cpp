// The sandboxes as a person sees them: a real window under a private Xvfb, a few frames, and the
// picture checked by region and colour. The frames are left as PNGs in the test temp directory.

#include "ScreenshotFixture.h"

#include "game/world/kr_EnvirementManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using SandboxScreenshot = furrowtest::ScreenshotTest;
using furrowtest::patch;

}  // namespace

TEST_F(SandboxScreenshot, PanelGroundAndSkyAreWhereAPlayerExpectsThem) {
  if (!displayReady()) GTEST_SKIP() << "no X display for a real window: " << displayProblem();

  ASSERT_NO_FATAL_FAILURE(open("Sandbox", "furrow_sandbox_shot"));
  auto image = shoot("sandbox.png");
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width(), 960);
  ASSERT_EQ(image->height(), 540);

  // Not blank: the top (sky) and the bottom (ground) differ clearly.
  const glm::vec3 sky = patch(*image, 480, 20);
  const glm::vec3 ground = patch(*image, 480, 500);
  EXPECT_GT(glm::length(sky - ground), 0.2f) << "sky and ground look alike";
  // The ground is green below the horizon; the sky above it is blue.
  EXPECT_GT(ground.y, ground.x + 0.1f);
  EXPECT_GT(ground.y, ground.z + 0.1f);
  EXPECT_GT(sky.z, sky.x + 0.1f);
  // The info panel, dark blue, sits at the top left (40 px in at the 1080-line reference, so 20
  // px at 540 lines); the gas pedal, green, at the bottom right.
  const glm::vec3 panel = patch(*image, 60, 40);
  EXPECT_LT(panel.x + panel.y + panel.z, 1.0f) << "the info panel should be dark";
  EXPECT_GT(panel.z, panel.x);
  const glm::vec3 gas = patch(*image, 960 - 40, 540 - 50);
  EXPECT_GT(gas.y, gas.x + 0.15f);
  EXPECT_GT(gas.y, gas.z + 0.15f);
}

TEST_F(SandboxScreenshot, TheWorldSandboxLandTurnsFromGreenToSnowWhite) {
  if (!displayReady()) GTEST_SKIP() << "no X display for a real window: " << displayProblem();

  ASSERT_NO_FATAL_FAILURE(open("WorldSandbox", "furrow_world_shot"));
  // Open land between the pasture and the road, and the road itself, near the bottom.
  constexpr int kLandX = 560, kLandY = 400, kRoadX = 480, kRoadY = 480;

  auto forest = shoot("forest.png");
  ASSERT_TRUE(forest) << error;
  const glm::vec3 meadow = patch(*forest, kLandX, kLandY);
  EXPECT_GT(meadow.y, meadow.x + 0.1f) << "the forest land is green";
  EXPECT_GT(meadow.y, meadow.z + 0.1f);

  auto* landscape = session->world().findFirst<kr_EnvirementManager>();
  ASSERT_TRUE(landscape);
  landscape->EnvirementName = kr_EName::Snow;
  auto snow = shoot("snow.png");
  ASSERT_TRUE(snow) << error;
  const glm::vec3 field = patch(*snow, kLandX, kLandY);
  const glm::vec3 road = patch(*snow, kRoadX, kRoadY);
  EXPECT_GT(std::min({field.x, field.y, field.z}), 0.8f) << "the same land lies under snow";
  EXPECT_LT(field.y - field.z, 0.05f) << "and is no longer green";
  EXPECT_LT(road.x + road.y + road.z, field.x + field.y + field.z - 0.6f) << "the road stays a grey track";
}
