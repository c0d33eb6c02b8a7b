#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr Rect kRect{0, 0, 200, 100};

void expectNear(glm::vec2 a, glm::vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// The area a set of fan polygons covers, in the rectangle's units.
float area(const std::vector<Image::Quad>& quads) {
  float sum = 0;
  for (const Image::Quad& q : quads) {
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 a = q.position[i], b = q.position[(i + 1) % 4];
      sum += a.x * b.y - b.x * a.y;
    }
  }
  return std::abs(sum) * 0.5f;
}

std::vector<Image::Quad> filled(Image::FillMethod method, Image::FillOrigin origin, float amount,
                                bool clockwise = true) {
  Image image;
  image.type = Image::Type::Filled;
  image.fillMethod = method;
  image.fillOrigin = origin;
  image.fillAmount = amount;
  image.fillClockwise = clockwise;
  return image.quads(kRect, {0, 0});
}

}  // namespace

TEST(ImageFill, LinearFillsCutTheRectangleAndItsPictureAlike) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    Image::FillOrigin origin;
    float amount;
    Rect shown;
    Rect uv;
  } cases[] = {
      {"a quarter from the left", Image::FillMethod::Horizontal, Image::FillOrigin::Left, .25f, {0, 0, 50, 100}, {0, 0, .25f, 1}},
      {"a quarter from the right", Image::FillMethod::Horizontal, Image::FillOrigin::Right, .25f, {150, 0, 50, 100}, {.75f, 0, .25f, 1}},
      {"half from the bottom", Image::FillMethod::Vertical, Image::FillOrigin::Bottom, .5f, {0, 50, 200, 50}, {0, .5f, 1, .5f}},
      {"a fifth from the top", Image::FillMethod::Vertical, Image::FillOrigin::Top, .2f, {0, 0, 200, 20}, {0, 0, 1, .2f}},
      {"an origin of the other axis", Image::FillMethod::Horizontal, Image::FillOrigin::Top, .5f, {0, 0, 100, 100}, {0, 0, .5f, 1}},
      {"more than full is full", Image::FillMethod::Horizontal, Image::FillOrigin::Left, 7, {0, 0, 200, 100}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<Image::Quad> quads = filled(c.method, c.origin, c.amount);
    ASSERT_EQ(quads.size(), 1u) << c.name;
    expectNear(quads[0].position[0], c.shown.min(), std::string(c.name) + ", top-left");
    expectNear(quads[0].position[2], c.shown.max(), std::string(c.name) + ", bottom-right");
    expectNear(quads[0].uv[0], c.uv.min(), std::string(c.name) + ", uv top-left");
    expectNear(quads[0].uv[2], c.uv.max(), std::string(c.name) + ", uv bottom-right");
  }
  EXPECT_TRUE(filled(Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0).empty());
  EXPECT_TRUE(filled(Image::FillMethod::Horizontal, Image::FillOrigin::Left, NAN).empty());
  EXPECT_TRUE(Image().quads({0, 0, -5, 10}, {}).empty()) << "an inverted rectangle draws nothing";
}

TEST(ImageFill, RadialSweepsClockwiseFromTheOriginInTheRectanglesProportions) {
  // An eighth from twelve o'clock reaches exactly the top-right corner of the wide rectangle.
  std::vector<Image::Quad> q = filled(Image::FillMethod::Radial360, Image::FillOrigin::Top, .125f);
  ASSERT_EQ(q.size(), 1u);
  expectNear(q[0].position[0], {100, 50}, "centre");
  expectNear(q[0].position[1], {100, 0}, "twelve o'clock");
  expectNear(q[0].position[2], {200, 0}, "the corner");
  expectNear(q[0].uv[2], {1, 0}, "uv of the corner");
  EXPECT_NEAR(area(q), 200 * 100 / 8.f, 1e-2f);

  // Half a turn from the top is the right half; anticlockwise it is the left half.
  q = filled(Image::FillMethod::Radial360, Image::FillOrigin::Top, .5f);
  EXPECT_EQ(q.size(), 2u);
  EXPECT_NEAR(area(q), 200 * 100 / 2.f, 1e-2f);
  for (const Image::Quad& piece : q) {
    for (glm::vec2 p : piece.position) EXPECT_GE(p.x, 100 - 1e-3f);
  }
  for (const Image::Quad& piece : filled(Image::FillMethod::Radial360, Image::FillOrigin::Top, .5f, false)) {
    for (glm::vec2 p : piece.position) EXPECT_LE(p.x, 100 + 1e-3f);
  }

  // From the bottom, a quarter turn clockwise covers the bottom-left quarter (screen y is down).
  q = filled(Image::FillMethod::Radial360, Image::FillOrigin::Bottom, .25f);
  ASSERT_EQ(q.size(), 1u);
  expectNear(q[0].position[2], {0, 100}, "bottom-left corner");
  EXPECT_NEAR(area(filled(Image::FillMethod::Radial360, Image::FillOrigin::Left, 1)), 200 * 100, 1e-2f);

  // Part way into a quarter: 30 degrees in the square past twelve is tan(30) of the half-width.
  q = filled(Image::FillMethod::Radial360, Image::FillOrigin::Top, 30.f / 360);
  ASSERT_EQ(q.size(), 1u);
  expectNear(q[0].position[2], {100 + 100 * std::tan(30 * 3.14159265f / 180), 0}, "on the top edge");
}

TEST(ImagePicture, PreserveAspectFitsThePictureInsideTheRectangle) {
  Image image;
  image.preserveAspect = true;
  std::vector<Image::Quad> q = image.quads({0, 0, 100, 100}, {200, 100});
  ASSERT_EQ(q.size(), 1u);
  expectNear(q[0].position[0], {0, 25}, "a wide picture letterboxed");
  expectNear(q[0].position[2], {100, 75}, "a wide picture letterboxed");
  q = image.quads({0, 0, 100, 100}, {50, 100});
  expectNear(q[0].position[0], {25, 0}, "a tall picture pillarboxed");
  // Only the part of the texture in use counts: the left half of a 200×100 texture is square.
  image.picture.uv = {0, 0, .5f, 1};
  q = image.quads({0, 0, 100, 50}, {200, 100});
  expectNear(q[0].position[0], {25, 0}, "square part");
  expectNear(q[0].uv[2], {.5f, 1}, "uv of the part");
  // Without a known picture size it simply fills the rectangle.
  image.preserveAspect = true;
  q = image.quads({0, 0, 100, 50}, {0, 0});
  expectNear(q[0].position[2], {100, 50}, "no size");
}

TEST(ImagePicture, SlicedKeepsTheEdgesAndStretchesOnlyTheMiddle) {
  // A 64 px picture with 16 px edges, drawn twice as large per pixel in a 200 x 100 rectangle.
  Image image;
  image.type = Image::Type::Sliced;
  image.border = {16, 16, 16, 16};
  image.borderScale = 2;
  std::vector<Image::Quad> q = image.quads(kRect, {64, 64});
  ASSERT_EQ(q.size(), 9u);
  expectNear(q[0].position[2], {32, 32}, "top-left corner at its own size");
  expectNear(q[0].uv[2], {.25f, .25f}, "top-left corner of the picture");
  expectNear(q[4].position[0], {32, 32}, "middle");
  expectNear(q[4].position[2], {168, 68}, "middle stretches");
  expectNear(q[4].uv[2], {.75f, .75f}, "middle of the picture");
  expectNear(q[8].position[2], {200, 100}, "bottom-right corner");

  // Too low for both edges: they share the height, and the empty middle row is left out.
  q = image.quads({0, 0, 200, 40}, {64, 64});
  ASSERT_EQ(q.size(), 6u);
  expectNear(q[0].position[2], {32, 20}, "half the height each");

  // Without a picture there is nothing to slice: one plain quad.
  EXPECT_EQ(image.quads(kRect, {0, 0}).size(), 1u);
}
