#include "engine/render/DetailTextures.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// A fixed integer hash, not the game's random source: the patterns must not move the game's
// draws, and must be the same on every run.
float hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

// Smooth value noise on a lattice of `cells` across the image, wrapping at its edges so the
// pattern tiles.
float noise(float u, float v, int cells, std::uint32_t seed) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) { return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Three octaves, centred on 0, about -0.5..0.5.
float clouds(float u, float v, int cells, std::uint32_t seed) {
  return 0.57f * noise(u, v, cells, seed) + 0.29f * noise(u, v, cells * 2, seed + 1) + 0.14f * noise(u, v, cells * 4, seed + 2) -
         0.5f;
}

// Brightness of one pixel of a pattern: u and v in 0..1 across the image, (px, py) the pixel.
float shade(Material::Detail detail, float u, float v, int px, int py) {
  switch (detail) {
    case Material::Detail::Grass: {
      // Patches of lusher and drier grass, and blades: short streaks along v, lighter or darker.
      const float patches = clouds(u, v, 4, 11);
      const float blade = hash(px, py / 3 + (px * 7 % 3), 12) - 0.5f;
      return 1 + 0.35f * patches + 0.45f * blade;
    }
    case Material::Detail::Dirt: {
      const float lumps = clouds(u, v, 8, 21);
      const float grit = hash(px, py, 22);
      const float stones = grit > 0.96f ? 0.5f : grit < 0.03f ? -0.4f : 0;
      return 1 + 0.4f * lumps + 0.15f * (hash(px, py, 23) - 0.5f) + stones;
    }
    case Material::Detail::Furrows: {
      // Eight ridges across, each lit on its crest and dark in its trough, lumpy along its length.
      const float ridge = std::cos(u * 8 * glm::two_pi<float>());
      const float clods = clouds(u, v, 8, 31);
      return 1 + 0.55f * ridge + 0.3f * clods + 0.2f * (hash(px, py, 32) - 0.5f);
    }
    case Material::Detail::Rows: {
      // Eight rows of young plants: bright dots close along each row, bare soil between.
      const float across = std::fmod(u * 8, 1.0f);
      const float row = std::max(0.0f, 1 - std::abs(across - 0.5f) * 6);
      const float plants = 0.8f + 0.2f * std::cos(v * 16 * glm::two_pi<float>());
      return (1 + 0.2f * clouds(u, v, 8, 41) + 0.15f * (hash(px, py, 42) - 0.5f)) * (1 + 0.9f * row * plants);
    }
    case Material::Detail::None: break;
  }
  return 1;
}

}  // namespace

Texture makeDetailPatterns(int size) {
  if (size <= 0 || size % 32 != 0 || size > Texture::kMaxSize) return {};
  const std::size_t n = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  std::vector<glm::vec4> values(n);
  for (int c = 0; c < Material::kDetailCount; ++c) {
    double sum = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        const float b = std::max(shade(static_cast<Material::Detail>(c), u, v, x, y), 0.05f);
        values[static_cast<std::size_t>(y * size + x)][c] = b;
        sum += b;
      }
    }
    // Scaled to average 0.5: a surface multiplied by the pattern keeps its colour.
    const float scale = static_cast<float>(0.5 * static_cast<double>(n) / sum);
    for (glm::vec4& p : values) p[c] = std::clamp(p[c] * scale, 0.0f, 1.0f);
  }
  Texture t(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) t.setPixel(x, y, values[static_cast<std::size_t>(y * size + x)]);
  }
  t.apply();
  return t;
}

PatternTint patternTint(Material::Detail detail) {
  switch (detail) {
    // Lusher grass is greener, drier grass a little warmer.
    case Material::Detail::Grass: return {{0.7f, 1.15f, 0.6f}, {0.9f, 1.05f, 1.1f}};
    // The plants in their rows are green; the soil between only darker.
    case Material::Detail::Rows: return {{0.35f, 1.5f, 0.25f}, {1, 1, 1}};
    case Material::Detail::Dirt:
    case Material::Detail::Furrows:
    case Material::Detail::None: break;
  }
  return {};
}

glm::vec3 patternFactor(Material::Detail detail, float value) {
  if (detail == Material::Detail::None) return glm::vec3(1);
  const float d = 2 * value - 1;
  const PatternTint tint = patternTint(detail);
  return glm::vec3(1) + d * (d > 0 ? tint.brighter : tint.darker);
}

}  // namespace engine
