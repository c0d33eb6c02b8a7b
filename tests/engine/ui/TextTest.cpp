/*
 * Checks how a text element lays out its glyphs and how they reach the renderer. Every test starts
 * from the fixture's label, a 400 by 100 rectangle at (100,100), changes its fields and reads the
 * result from layout() or from a frame drawn into a NullRenderer. Layout positions are relative to
 * the label's rectangle, while painted vertices are in screen coordinates.
 */
#include "UiFixture.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using enginetest::UiFixture;

namespace {

class TextTest : public UiFixture {
 protected:
  TextTest() {
    ui.setFont(std::make_shared<Font>(Font::placeholder(FontOptions{20, 256})));
    label = &box("Label", {100, 100}, {400, 100}).object().addComponent<Text>();
    label->fontSize = 20;
    label->text = "Hello";
  }
  /// The bounding box of the laid-out glyphs, in the rectangle's units.
  Rect inked() {
    const TextLayout& l = label->layout();
    // The extremes start inverted so that the first glyph replaces them all. With no glyphs the
    // width comes out negative, which the caller's check for a width above 0 catches.
    Rect r{1e9f, 1e9f, 0, 0};
    float right = -1e9f, bottom = -1e9f;
    for (const GlyphQuad& q : l.quads) {
      r.x = std::min(r.x, q.x0);
      r.y = std::min(r.y, q.y0);
      right = std::max(right, q.x1);
      bottom = std::max(bottom, q.y1);
    }
    r.width = right - r.x;
    r.height = bottom - r.y;
    return r;
  }
  Text* label = nullptr;
};

}  // namespace

TEST_F(TextTest, AlignsWithinItsRectangle) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float centreX, centreY;  // where the ink's centre must be, within 3 units
  } cases[] = {
      {HorizontalAlign::Center, VerticalAlign::Middle, 200, 50},
      {HorizontalAlign::Left, VerticalAlign::Top, -1, -1},
      {HorizontalAlign::Right, VerticalAlign::Bottom, -1, -1},
  };
  for (const Case& c : cases) {
    label->horizontal = c.h;
    label->vertical = c.v;
    const Rect ink = inked();
    ASSERT_GT(ink.width, 0);
    // Only the centred row uses centreX and centreY; the -1 values in the others are never read.
    // Those rows check that the ink lies close to the edges of the 400 by 100 rectangle instead.
    if (c.h == HorizontalAlign::Center) {
      EXPECT_NEAR(ink.centre().x, c.centreX, 3);
      EXPECT_NEAR(ink.centre().y, c.centreY, 3);
    } else if (c.h == HorizontalAlign::Left) {
      EXPECT_LT(ink.x, 5);
      EXPECT_LT(ink.y, 10);
    } else {
      EXPECT_GT(ink.max().x, 395);
      EXPECT_LE(ink.max().x, 401);
      EXPECT_GT(ink.max().y, 90);
    }
  }
}

TEST_F(TextTest, WrapsAtTheRectangleWidthAndRelayoutsWhenItChanges) {
  label->text = "one two three four five six";
  RectTransform& rt = *label->getComponent<RectTransform>();
  rt.sizeDelta = {100, 300};
  const std::size_t narrow = label->layout().lines.size();
  EXPECT_GT(narrow, 1u);
  // Only the size changes here, with no frame in between, so layout() itself has to notice that
  // its earlier result is out of date.
  rt.sizeDelta = {1000, 300};
  EXPECT_EQ(label->layout().lines.size(), 1u);
  label->wrap = false;
  rt.sizeDelta = {100, 300};
  EXPECT_EQ(label->layout().lines.size(), 1u);
  // With wrapping off the line runs past the 100 unit rectangle, and the preferred size reports
  // that full width.
  EXPECT_GT(label->preferredSize().x, 100);
}

TEST_F(TextTest, PaintsGlyphsAtTheElementWithRichColoursAndAnUploadedAtlas) {
  label->text = "a<color=red>b</color>";
  label->colour = {0, 0, 1, 1};
  NullRenderer renderer;
  renderer.begin({});
  ui.draw(renderer);
  renderer.end();
  const FrameList& f = renderer.lastFrame();
  // Two glyphs of four vertices each; the colour tags produce none. Vertex 0 therefore belongs to
  // "a" in the label's blue, and vertex 4 to "b" in the tag's red.
  ASSERT_EQ(f.quadVertices.size(), 8u);
  EXPECT_GE(f.quadVertices[0].position.x, 100) << "glyphs sit inside the element on screen";
  EXPECT_GE(f.quadVertices[0].position.y, 100);
  EXPECT_EQ(f.quadVertices[0].colour, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(f.quadVertices[4].colour, glm::vec4(1, 0, 0, 1));
  const Texture* atlas = f.quadBatches.at(0).texture;
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas, ui.atlasTexture(0));
  // The texture mirrors the atlas page: white, with the glyphs' coverage in alpha.
  auto expectMirrors = [&](const char* when) {
    const GlyphAtlas::Page& page = ui.font().atlas().page(0);
    ASSERT_EQ(atlas->width(), page.width);
    int differing = 0, inked = 0;
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) {
        const std::uint8_t coverage = page.pixels[static_cast<std::size_t>(y * page.width + x)];
        differing += atlas->getPixelBytes(x, y)[3] != coverage;
        inked += coverage > 0;
      }
    }
    EXPECT_EQ(differing, 0) << when;
    // Guards against an empty page, where a blank texture would match without proving anything.
    EXPECT_GT(inked, 0) << when;
  };
  expectMirrors("after the first paint");

  // Glyphs rasterised later reach the texture with the next paint.
  const std::uint64_t before = atlas->revision();
  // A 5 by 7 block put straight into the atlas stands for a new glyph without changing the text.
  // The revision is read beforehand, so a rise shows that paint() updated the same texture.
  const std::vector<std::uint8_t> blot(5 * 7, 200);
  ASSERT_TRUE(ui.font().atlas().add(5, 7, blot.data(), 5).has_value());
  ui.paint();
  EXPECT_GT(atlas->revision(), before);
  expectMirrors("after more glyphs");
}
