// The sandbox as a person sees it: a real window under a private Xvfb, a few frames, and the
// picture checked by region and colour. The frame is left as a PNG in the test temp directory.

#include "ScreenPatch.h"
#include "support/RealWindowTest.h"

#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>

namespace {

using SandboxScreenshot = engine::test::RealWindowTest;

}  // namespace

TEST_F(SandboxScreenshot, PanelGroundAndSkyAreWhereAPlayerExpectsThem) {
  if (!displayReady()) GTEST_SKIP() << "no X display for a real window: " << displayProblem();

  const auto dir = std::filesystem::path(testing::TempDir()) / "furrow_sandbox_shot";
  std::filesystem::remove_all(dir);
  furrow::Session::Config config;
  config.dataDir = (dir / "data").string();
  config.width = 960;
  config.height = 540;
  std::string error;
  auto session = furrow::Session::create(config, error);
  ASSERT_TRUE(session) << error;
  session->world().loadScene("Sandbox");
  for (int i = 0; i < 20; ++i) session->frame(1.0 / 60);
  const std::string file = (dir / "sandbox.png").string();
  ASSERT_TRUE(session->screenshot(file, error)) << error;
  auto image = engine::Texture::loadPng(file, &error);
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
