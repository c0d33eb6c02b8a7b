#pragma once
// The stock ground patterns (Material::Detail), painted in code when a renderer starts, so no
// image files are needed: grass, dirt, ploughed furrows and crop rows. Each tiles seamlessly,
// comes out the same on every machine, and averages mid grey in each channel: the shaders double
// it and multiply it over a surface's colour, so a painted colour keeps its average and gains
// texture. Furrows and rows run along the texture's v axis (a surface's z).

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

inline constexpr int kDetailTextureSize = 128;

/// The pattern at `size` x `size` pixels (a multiple of 32); an empty texture for Detail::None or
/// a size that is not.
Texture makeDetailTexture(Material::Detail detail, int size = kDetailTextureSize);

}  // namespace engine
