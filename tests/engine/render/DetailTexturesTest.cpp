// The stock ground patterns: sized as asked, the same every time, averaging mid grey (so a
// surface keeps its colour), seamless at their edges, and each recognisably its own.

#include "engine/render/DetailTextures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

double brightness(const glm::vec4& p) { return (p.x + p.y + p.z) / 3; }

glm::dvec3 mean(const Texture& t) {
  glm::dvec3 sum(0);
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) sum += glm::dvec3(glm::vec3(t.getPixel(x, y)));
  }
  return sum / static_cast<double>(t.width() * t.height());
}

// Mean brightness change between neighbouring pixels along x (dx = 1) or y, wrapping around,
// so the step across the seam counts like any other.
double roughness(const Texture& t, int dx, int dy) {
  double sum = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      const glm::vec4 a = t.getPixel(x, y), b = t.getPixel((x + dx) % t.width(), (y + dy) % t.height());
      sum += std::abs(brightness(a) - brightness(b));
    }
  }
  return sum / static_cast<double>(t.width() * t.height());
}

// The step across the seam (last column to first), against the average step inside.
double seam(const Texture& t) {
  double across = 0;
  for (int y = 0; y < t.height(); ++y) {
    const glm::vec4 a = t.getPixel(t.width() - 1, y), b = t.getPixel(0, y);
    across += std::abs(brightness(a) - brightness(b));
  }
  return across / t.height() / roughness(t, 1, 0);
}

TEST(DetailTextures, EachPatternIsSizedRepeatableGreyOnAverageAndSeamless) {
  for (Material::Detail d : {Material::Detail::Grass, Material::Detail::Dirt, Material::Detail::Furrows, Material::Detail::Rows}) {
    SCOPED_TRACE(static_cast<int>(d));
    const Texture t = makeDetailTexture(d);
    ASSERT_EQ(t.width(), kDetailTextureSize);
    ASSERT_EQ(t.height(), kDetailTextureSize);
    EXPECT_EQ(t.bytes(), makeDetailTexture(d).bytes()) << "the same pattern every time";
    const glm::dvec3 m = mean(t);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[c], 0.5, 0.02) << "channel " << c;
    EXPECT_GT(roughness(t, 1, 0) + roughness(t, 0, 1), 0.02) << "not flat";
    EXPECT_LT(seam(t), 2.5) << "no visible edge where the tiles meet";
  }
  EXPECT_EQ(makeDetailTexture(Material::Detail::Dirt, 64).width(), 64);
  EXPECT_TRUE(makeDetailTexture(Material::Detail::None).empty());
  EXPECT_TRUE(makeDetailTexture(Material::Detail::Grass, 100).empty()) << "a size the lattice does not divide";
}

TEST(DetailTextures, FurrowsAndRowsRunAlongV) {
  for (Material::Detail d : {Material::Detail::Furrows, Material::Detail::Rows}) {
    SCOPED_TRACE(static_cast<int>(d));
    const Texture t = makeDetailTexture(d);
    // Averaged along each column the lines stay; averaged along each row they wash out.
    auto spread = [&](bool columns) {
      double lo = 1e9, hi = -1e9;
      for (int i = 0; i < t.width(); ++i) {
        double sum = 0;
        for (int j = 0; j < t.height(); ++j) {
          const glm::vec4 p = columns ? t.getPixel(i, j) : t.getPixel(j, i);
          sum += brightness(p);
        }
        lo = std::min(lo, sum / t.height());
        hi = std::max(hi, sum / t.height());
      }
      return hi - lo;
    };
    EXPECT_GT(spread(true), 3 * spread(false));
  }
}

}  // namespace
}  // namespace engine
