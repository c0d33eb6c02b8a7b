#pragma once
// The stock ground patterns (Material::Detail), painted in code when a renderer starts, so no
// image files are needed: grass, dirt, ploughed furrows and crop rows. A pattern is a brightness
// map and a tint: all four share one texture, a channel each (a surface that blends several
// patterns reads them all in one lookup), each channel tiles seamlessly, comes out the same on
// every machine and averages mid grey. A surface's colour is multiplied by patternFactor of the
// value, so it keeps its average and gains texture, and the tint colours the bright and the dark
// parts (the green of young plants in their rows). Furrows and rows run along the texture's v
// axis (a surface's z).

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <glm/vec3.hpp>

namespace engine {

inline constexpr int kDetailTextureSize = 128;

/// The patterns at `size` x `size` pixels (a multiple of 32), pattern i (Material::Detail) in
/// channel i; an empty texture for a size that is not.
Texture makeDetailPatterns(int size = kDetailTextureSize);

/// How a pattern's deviation from mid grey scales each colour channel: `brighter` where the
/// pattern is above it, `darker` below. Grey patterns scale every channel alike.
struct PatternTint {
  glm::vec3 brighter{1};
  glm::vec3 darker{1};
};
PatternTint patternTint(Material::Detail detail);

/// What a colour is multiplied by where `detail`'s channel reads `value` (0..1): 1 + d x tint,
/// d = 2 value - 1; 1 for Detail::None. The shaders work the same sum.
glm::vec3 patternFactor(Material::Detail detail, float value);

}  // namespace engine
