// The stock ground patterns: one channel each of one texture, sized as asked, the same every
// time, averaging mid grey (so a surface keeps its colour), seamless at their edges, each
// recognisably its own, and tinted where the pattern says so.

#include "engine/render/DetailTextures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr std::array kPatterns{Material::Detail::Grass, Material::Detail::Dirt, Material::Detail::Furrows,
                               Material::Detail::Rows};

// One pattern's channel of the shared texture.
struct Pattern {
  const Texture& t;
  int channel;
  int width() const { return t.width(); }
  int height() const { return t.height(); }
  double at(int x, int y) const { return t.getPixel(x, y)[channel]; }
};

double mean(const Pattern& t) {
  double sum = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) sum += t.at(x, y);
  }
  return sum / static_cast<double>(t.width() * t.height());
}

// Mean brightness change between neighbouring pixels along x (dx = 1) or y, wrapping around,
// so the step across the seam counts like any other.
double roughness(const Pattern& t, int dx, int dy) {
  double sum = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) sum += std::abs(t.at(x, y) - t.at((x + dx) % t.width(), (y + dy) % t.height()));
  }
  return sum / static_cast<double>(t.width() * t.height());
}

// The step across the seam (last column to first), against the average step inside.
double seam(const Pattern& t) {
  double across = 0;
  for (int y = 0; y < t.height(); ++y) across += std::abs(t.at(t.width() - 1, y) - t.at(0, y));
  return across / t.height() / roughness(t, 1, 0);
}

TEST(DetailTextures, EachPatternIsSizedRepeatableGreyOnAverageAndSeamless) {
  const Texture t = makeDetailPatterns();
  ASSERT_EQ(t.width(), kDetailTextureSize);
  ASSERT_EQ(t.height(), kDetailTextureSize);
  EXPECT_EQ(t.bytes(), makeDetailPatterns().bytes()) << "the same patterns every time";
  for (Material::Detail d : kPatterns) {
    SCOPED_TRACE(static_cast<int>(d));
    const Pattern p{t, static_cast<int>(d)};
    EXPECT_NEAR(mean(p), 0.5, 0.02);
    EXPECT_GT(roughness(p, 1, 0) + roughness(p, 0, 1), 0.02) << "not flat";
    EXPECT_LT(seam(p), 2.5) << "no visible edge where the tiles meet";
  }
  // Each channel is its own pattern, not a copy of another.
  for (std::size_t i = 0; i < kPatterns.size(); ++i) {
    for (std::size_t j = i + 1; j < kPatterns.size(); ++j) {
      double differ = 0;
      for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) differ += std::abs(t.getPixel(x, y)[int(i)] - t.getPixel(x, y)[int(j)]);
      }
      EXPECT_GT(differ / (t.width() * t.height()), 0.03) << i << " and " << j;
    }
  }
  EXPECT_EQ(makeDetailPatterns(64).width(), 64);
  EXPECT_TRUE(makeDetailPatterns(100).empty()) << "a size the lattice does not divide";
}

TEST(DetailTextures, PatternFactorKeepsGreyTintsWhereThePatternSays) {
  for (Material::Detail d : kPatterns) {
    SCOPED_TRACE(static_cast<int>(d));
    EXPECT_EQ(patternFactor(d, 0.5f), glm::vec3(1)) << "mid grey leaves the colour as it is";
    const glm::vec3 up = patternFactor(d, 0.9f), down = patternFactor(d, 0.1f);
    for (int c = 0; c < 3; ++c) {
      EXPECT_GT(up[c], 1) << "brighter, channel " << c;
      EXPECT_LT(down[c], 1) << "darker, channel " << c;
    }
  }
  EXPECT_EQ(patternFactor(Material::Detail::None, 0.9f), glm::vec3(1));
  EXPECT_EQ(patternFactor(Material::Detail::Dirt, 0.9f), glm::vec3(patternFactor(Material::Detail::Dirt, 0.9f).x))
      << "bare soil is grey";
  const glm::vec3 plants = patternFactor(Material::Detail::Rows, 0.9f), soil = patternFactor(Material::Detail::Rows, 0.1f);
  EXPECT_GT(plants.y, 1.5f * plants.x) << "the plants in their rows are green";
  EXPECT_FLOAT_EQ(soil.x, soil.y) << "the soil between them only darker";
}

TEST(DetailTextures, FurrowsAndRowsRunAlongV) {
  for (Material::Detail d : {Material::Detail::Furrows, Material::Detail::Rows}) {
    SCOPED_TRACE(static_cast<int>(d));
    const Texture patterns = makeDetailPatterns();
    const Pattern t{patterns, static_cast<int>(d)};
    // Averaged along each column the lines stay; averaged along each row they wash out.
    auto spread = [&](bool columns) {
      double lo = 1e9, hi = -1e9;
      for (int i = 0; i < t.width(); ++i) {
        double sum = 0;
        for (int j = 0; j < t.height(); ++j) {
          sum += columns ? t.at(i, j) : t.at(j, i);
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
