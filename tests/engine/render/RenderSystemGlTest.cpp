// A small scene drawn through the world's frame loop by RenderSystem and the GL renderer, in a
// real window under a private Xvfb: what a person would see, checked by region and colour.
// The frame is left as a PNG in the test temp directory.

#include "support/RealWindowTest.h"

#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MakeShape.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>

namespace engine {
namespace {

using Rgb = glm::ivec3;

Rgb at(const Texture& t, int x, int y) {
  Texture::Bytes b = t.getPixelBytes(x, y);
  return {b[0], b[1], b[2]};
}

std::string shown(const Rgb& c) { return fmt::format("({}, {}, {})", c.x, c.y, c.z); }

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(tolerance)));
}

class RenderSystemGlTest : public test::RealWindowTest {
 protected:

  void SetUp() override {
    if (!displayReady()) GTEST_SKIP() << "no X display for GL tests: " << displayProblem();
    SdlPlatform::Options options;
    options.width = 320;
    options.height = 240;
    options.vsync = false;
    std::string error;
    platform = SdlPlatform::create(options, error);
    if (!platform) GTEST_SKIP() << "cannot open a window: " << error;
    renderer = GlRenderer::create(*platform, error);
    ASSERT_TRUE(renderer) << error;
    system = std::make_unique<RenderSystem>(world, *renderer, *platform);
    world.addSubsystem(*system);
  }

  void TearDown() override {
    if (system) world.removeSubsystem(*system);
    system.reset();
    renderer.reset();
    platform.reset();
  }

  World world;
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<RenderSystem> system;
};

TEST_F(RenderSystemGlTest, GroundBoxAndSkyAppearWhereTheCameraSeesThem) {
  const Color skyColour{0.5f, 0.7f, 1.0f, 1};
  auto& look = world.createObject("Look").addComponent<RenderSettings>();
  look.skyTop = skyColour;
  look.skyHorizon = skyColour;

  Object& sun = world.createObject("Sun");
  sun.transform().setEulerAngles({45, 0, 0});  // down and away from the camera, onto the faces it sees
  sun.addComponent<Light>();

  makeShape(world, MeshShape::plane(200, 200), {0.2f, 0.7f, 0.2f, 1}, "Ground");
  makeShape(world, MeshShape::box({1, 1, 1}), {0.9f, 0.1f, 0.1f, 1}, "Box").transform().setPosition({0, 1, 0});

  // Level with the box's centre, so the horizon runs across the middle of the picture.
  Object& eye = world.createObject("Camera");
  eye.setTag(Camera::kMainTag);
  eye.transform().setPosition({0, 1, -5});
  eye.addComponent<Camera>();

  // A UI pass drawn over the scene: a white square in the top-left corner.
  system->addOverlay([](Renderer& r) {
    std::vector<QuadVertex> quad{{{0, 0}}, {{20, 0}}, {{20, 20}}, {{0, 20}}};
    r.drawQuads(quad);
  });

  world.runFrames(2);
  const std::string path = testing::TempDir() + "furrow_render_system_scene.png";
  std::string error;
  ASSERT_TRUE(system->screenshot(path, error)) << error;
  std::string captureError;
  std::optional<Texture> shot = system->capture(captureError);
  ASSERT_TRUE(shot) << captureError;
  system->present();

  const int w = shot->width(), h = shot->height();
  ASSERT_EQ(w, platform->width());
  const Rgb box = at(*shot, w / 2, h / 2);
  EXPECT_GT(box.x, 150) << "the box's face in the middle is red: " << shown(box);
  EXPECT_LT(box.y, 60) << shown(box);
  EXPECT_LT(box.z, 60) << shown(box);

  const Rgb ground = at(*shot, w / 2, h * 9 / 10);
  EXPECT_GT(ground.y, ground.x + 60) << "below the horizon is the green ground: " << shown(ground);
  EXPECT_GT(ground.y, ground.z + 60) << shown(ground);
  const Rgb groundSide = at(*shot, w / 10, h * 3 / 4);
  EXPECT_GT(groundSide.y, groundSide.x + 60) << shown(groundSide);

  const Rgb sky = at(*shot, w / 2, h / 10);
  EXPECT_TRUE(near(sky, {128, 179, 255}, 6)) << "above it is the sky: " << shown(sky);
  const Rgb skySide = at(*shot, w * 9 / 10, h / 4);
  EXPECT_TRUE(near(skySide, {128, 179, 255}, 6)) << shown(skySide);

  EXPECT_TRUE(near(at(*shot, 5, 5), {255, 255, 255}, 2)) << "the overlay is drawn on top";

  std::optional<Texture> saved = Texture::loadPng(path);
  ASSERT_TRUE(saved) << "the screenshot file reads back";
  EXPECT_EQ(saved->bytes(), shot->bytes());

  EXPECT_FALSE(system->screenshot(path, error)) << "a presented frame cannot be captured";
}

}  // namespace
}  // namespace engine
