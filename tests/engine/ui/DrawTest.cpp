#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CameraImage.h"
#include "engine/ui/RectMask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::UiFixture;
using ::testing::ElementsAre;

namespace {

class DrawTest : public UiFixture {
 protected:
  /// Draws the UI inside a renderer frame and returns what reached the renderer.
  const FrameList& drawn() {
    renderer.begin({});
    ui.draw(renderer);
    renderer.end();
    return renderer.lastFrame();
  }
  /// The y of each quad's first corner, in submission order: each panel below sits at its own y.
  std::vector<float> order() {
    std::vector<float> out;
    const FrameList& f = drawn();
    for (std::size_t i = 0; i < f.quadVertices.size(); i += 4) out.push_back(f.quadVertices[i].position.y);
    return out;
  }

  NullRenderer renderer;
};

}  // namespace

TEST_F(DrawTest, CanvasesDrawInSortOrderThenDepthFirstInChildOrder) {
  Object& a = panel("A", {0, 1}, {100, 100});
  panel("A1", {0, 1}, {10, 10}, &a);  // at y 2 on screen
  panel("A2", {0, 2}, {10, 10}, &a);  // at y 3
  panel("B", {0, 4}, {100, 100});
  Object& front = world.createObject("Front");
  front.addComponent<Canvas>().sortOrder = 1;
  panel("F", {0, 5}, {10, 10}, &front);
  Object& back = world.createObject("Back");
  back.addComponent<Canvas>().sortOrder = -1;
  panel("K", {0, 6}, {10, 10}, &back);
  panel("Hidden", {0, 7}, {10, 10}).setActive(false);
  panel("Clear", {0, 8}, {10, 10}).getComponent<Image>()->colour.a = 0;
  panel("Off", {0, 9}, {10, 10}).getComponent<Image>()->setEnabled(false);
  EXPECT_THAT(order(), ElementsAre(6, 1, 2, 3, 4, 5));

  front.getComponent<Canvas>()->setEnabled(false);
  EXPECT_THAT(order(), ElementsAre(6, 1, 2, 3, 4)) << "a disabled canvas hides its tree";
}

TEST_F(DrawTest, QuadsCarryTheLayoutColourAndTexture) {
  ui.setScreenSize(960, 540);  // half the reference: everything at half size
  auto texture = std::make_shared<Texture>(4, 4);
  ui.addTexture("wheel", texture);
  Object& wheel = panel("Wheel", {200, 100}, {100, 100});
  Image& image = *wheel.getComponent<Image>();
  image.picture.name = "wheel";
  image.colour = {1, 0.5f, 0.25f, 1};
  wheel.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  wheel.getComponent<RectTransform>()->setRotation(90);
  panel("Plain", {0, 0}, {10, 10});

  const FrameList& f = drawn();
  ASSERT_EQ(f.quadVertices.size(), 8u);
  ASSERT_EQ(f.quadBatches.size(), 2u);
  EXPECT_EQ(f.quadBatches[0].texture, texture.get());
  EXPECT_EQ(f.quadBatches[1].texture, nullptr);
  // Turned a quarter clockwise about its centre (100, 50 on this screen): its top-left corner is
  // now at the top right.
  const QuadVertex& v = f.quadVertices[0];
  EXPECT_NEAR(v.position.x, 125, 1e-3f);
  EXPECT_NEAR(v.position.y, 25, 1e-3f);
  EXPECT_EQ(v.uv, glm::vec2(0, 0));
  EXPECT_EQ(v.colour, glm::vec4(1, 0.5f, 0.25f, 1));

  // A pressed button tints the colour it draws with.
  Button& b = wheel.addComponent<Button>();
  ui.pointerDown(0, 100, 50);
  frame();
  EXPECT_EQ(drawn().quadVertices[0].colour, glm::vec4(1, 0.5f, 0.25f, 1) * Graphic::rgba(b.colours.pressed));
}

// A camera's picture fills the element, and the camera renders at the element's size on screen.
TEST_F(DrawTest, ACameraImageShowsTheCamerasPictureAtItsOwnSizeOnScreen) {
  ui.setScreenSize(960, 540);  // half the reference
  Object& map = panel("Map", {100, 100}, {300, 200});
  map.getComponent<Image>()->setEnabled(false);
  Camera& camera = world.createObject("MapCamera").addComponent<Camera>();
  auto& image = map.addComponent<CameraImage>();
  image.camera = &camera;
  image.colour = {1, 1, 1, 0.5f};

  EXPECT_TRUE(drawn().quadBatches.empty()) << "a screen camera has no picture yet";
  EXPECT_EQ(camera.targetWidth, 150) << "but renders into one from now on";
  EXPECT_EQ(camera.targetHeight, 100);
  const FrameList& f = drawn();
  ASSERT_EQ(f.quadBatches.size(), 1u);
  EXPECT_EQ(f.quadBatches[0].texture, camera.targetTexture().get());
  ASSERT_EQ(f.quadVertices.size(), 4u);
  EXPECT_EQ(f.quadVertices[0].position, glm::vec2(50, 50));
  EXPECT_EQ(f.quadVertices[2].position, glm::vec2(200, 150));
  EXPECT_EQ(f.quadVertices[2].uv, glm::vec2(1, 1));
  EXPECT_EQ(f.quadVertices[0].colour, glm::vec4(1, 1, 1, 0.5f));

  image.resolution = 0.5f;
  map.getComponent<RectTransform>()->sizeDelta = {0, 0};
  const std::shared_ptr<Texture> before = camera.targetTexture();
  drawn();
  EXPECT_EQ(before->width(), 150) << "the picture shown is the one drawn this frame";
  EXPECT_EQ(camera.targetWidth, 1) << "never an empty texture";
  EXPECT_EQ(camera.targetHeight, 1);
  EXPECT_EQ(image.targetSize({100.4f, 7}), glm::ivec2(50, 4));
  EXPECT_EQ(image.targetSize({1e9f, 10}), glm::ivec2(Texture::kMaxSize, 5));

  image.camera = nullptr;
  EXPECT_TRUE(drawn().quadBatches.empty()) << "no camera, no picture";
}

TEST_F(DrawTest, AMaskClipsWhatItsDescendantsDrawToItsOwnRectangle) {
  ui.setScreenSize(960, 540);  // half the reference, so the clip is in screen pixels
  Object& view = panel("View", {100, 100}, {400, 100});
  view.addComponent<RectMask>();
  Object& inner = panel("Inner", {300, 0}, {400, 100}, &view);
  Object& nested = panel("Nested", {0, 0}, {400, 100}, &inner);
  nested.addComponent<RectMask>();
  panel("Deep", {0, 0}, {10, 10}, &nested);
  panel("After", {0, 0}, {10, 10});

  const FrameList& f = drawn();
  ASSERT_EQ(f.quadBatches.size(), 4u);
  EXPECT_FALSE(f.quadBatches[0].scissor) << "the mask's own panel is not clipped";
  EXPECT_EQ(f.quadBatches[0].count, 4u);
  // Inner and Nested are clipped to the view; Deep to the overlap of the view and Nested.
  EXPECT_EQ(f.quadBatches[1].scissor, (PixelRect{50, 50, 200, 50}));
  EXPECT_EQ(f.quadBatches[1].count, 8u);
  EXPECT_EQ(f.quadBatches[2].scissor, (PixelRect{200, 50, 50, 50}));
  EXPECT_FALSE(f.quadBatches[3].scissor) << "the panel after the mask draws unclipped again";
  EXPECT_EQ(f.quadVertices.size(), 20u);

  // A mask squashed to nothing lets none of its descendants through: only the panel after it is left.
  view.getComponent<RectTransform>()->sizeDelta = {0, 100};
  EXPECT_EQ(drawn().quadVertices.size(), 4u);
}

TEST_F(DrawTest, AMissingTextureIsNamedOnceAndDrawnInPlainColour) {
  LogCapture log;
  panel("A", {0, 0}, {10, 10}).getComponent<Image>()->picture.name = "nope";
  drawn();
  drawn();
  int warnings = 0;
  for (const auto& line : log.lines()) warnings += line.text.find("no texture named 'nope'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(renderer.lastFrame().quadBatches.at(0).texture, nullptr);

  // A source the asset system provides is asked for names not added by hand.
  auto found = std::make_shared<Texture>(2, 2);
  ui.setTextureSource([&](std::string_view name) { return name == "nope" ? found : nullptr; });
  EXPECT_EQ(drawn().quadBatches.at(0).texture, found.get());
}

TEST_F(DrawTest, TheRenderStageDrawsOnlyInsideARendererFrame) {
  panel("A", {0, 0}, {10, 10});
  // Headless, with no renderer: the stage runs and draws nothing.
  frame();
  ui.setRenderer(&renderer);
  LogCapture log;
  frame();  // the renderer is not in a frame at the render stage
  EXPECT_TRUE(log.contains("between the renderer's begin() and end()", LogLevel::Warning));
  renderer.begin({});
  ui.render();
  renderer.end();
  EXPECT_EQ(renderer.lastFrame().quadVertices.size(), 4u);
}
