/*
 * Checks the canvas scale first as a pure function of screen size, reference size and match, then
 * on a live canvas that receives resize events. A match of 0 follows the width, 1 follows the
 * height, and values between blend the two ratios. Unusable sizes are answered with a fallback and
 * a logged warning.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::UiFixture;

namespace {

struct ScaleCase {
  const char* screen;
  glm::vec2 size;
  float match;
  float scale;
};

}  // namespace

// At 1024×768 the width ratio is 0.533 and the height ratio 0.711. Halfway between them in log
// space is the square root of their product, about 0.616, rather than the average 0.622.
TEST(CanvasScale, FollowsTheMatchedSideInLogSpace) {
  const ScaleCase cases[] = {
      {"the reference itself", {1920, 1080}, 1, 1},
      {"16:9 at 720p, either side", {1280, 720}, 1, 2.f / 3},
      {"16:9 at 720p, width", {1280, 720}, 0, 2.f / 3},
      {"a 19.5:9 phone by height keeps 1080 units", {2340, 1080}, 1, 1},
      {"a 19.5:9 phone by width", {2340, 1080}, 0, 2340.f / 1920},
      {"a 4:3 tablet by height", {1024, 768}, 1, 768.f / 1080},
      {"a 4:3 tablet halfway: the geometric mean", {1024, 768}, 0.5f, std::sqrt((1024.f / 1920) * (768.f / 1080))},
      {"4K", {3840, 2160}, 1, 2},
      {"match beyond 1 is clamped", {1024, 768}, 3, 768.f / 1080},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_NEAR(Canvas::scaleFor(c.size, Canvas::kReferenceResolution, c.match), c.scale, 1e-5f) << c.screen;
  }
}

TEST(CanvasScale, DegenerateSizesGiveOneWithAWarning) {
  // Must exist before the calls, so that it can collect the warnings they log.
  LogCapture log;
  EXPECT_EQ(Canvas::scaleFor({0, 1080}, Canvas::kReferenceResolution, 1), 1);
  EXPECT_EQ(Canvas::scaleFor({1920, 1080}, {0, 0}, 1), 1);
  EXPECT_TRUE(log.contains("undefined", LogLevel::Warning));
}

TEST_F(UiFixture, CanvasMeasuresTheScreenInReferenceUnitsAndFollowsResizes) {
  // Something anchored to the bottom-right corner must stay in that corner on every screen.
  RectTransform& corner = box("Corner", {0, 0}, {100, 50});
  // With anchor and pivot both at the bottom-right and no offset, the two corners coincide
  // whatever size the canvas takes.
  corner.anchorMin = corner.anchorMax = {1, 1};
  corner.pivot = {1, 1};

  // The canvas size is the screen size divided by the scale: 1024 / 0.711 is 1440 and 768 / 0.711
  // is 1080.
  struct { int w, h; glm::vec2 canvasSize; float scale; } screens[] = {
      {1920, 1080, {1920, 1080}, 1},
      {1280, 720, {1920, 1080}, 2.f / 3},
      {2340, 1080, {2340, 1080}, 1},
      {1024, 768, {1440, 1080}, 768.f / 1080},
  };
  for (const auto& s : screens) {
    ui.handle({InputEvent::Type::Resize, Key::Unknown, 0, 0, 0, s.w, s.h});
    const RectGeometry g = canvasObject->getComponent<RectTransform>()->geometry();
    EXPECT_NEAR(g.rect.width, s.canvasSize.x, 1e-2f) << s.w << "x" << s.h;
    EXPECT_NEAR(g.rect.height, s.canvasSize.y, 1e-2f) << s.w << "x" << s.h;
    // q[2] is the bottom-right corner and q[0] lies on the left edge, 100 canvas units away.
    const auto q = corner.screenQuad();
    EXPECT_NEAR(q[2].x, s.w, 1e-2f);
    EXPECT_NEAR(q[2].y, s.h, 1e-2f);
    EXPECT_NEAR(q[0].x, s.w - 100 * s.scale, 1e-2f) << "the element scales with the canvas";
    // The canvas object's Transform carries the scale, so UI world positions read in pixels.
    EXPECT_NEAR(canvasObject->transform().lossyScale().x, s.scale, 1e-5f);
    EXPECT_NEAR(corner.transform().position().x, s.w, 1e-2f);
  }
}

TEST_F(UiFixture, BadScreenSizesAreRefused) {
  LogCapture log;
  ui.setScreenSize(0, -5);
  // The refused call leaves the earlier size in force.
  EXPECT_EQ(ui.screenSize(), glm::vec2(1920, 1080));
  EXPECT_TRUE(log.contains("ignored", LogLevel::Warning));
}
