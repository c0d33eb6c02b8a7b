#pragma once
// Paints square blocks of pixels into the main texture of its object's material, for a caller
// that has a texture coordinate (a downward probe that hit this object), and puts the texture's
// start-up pixels back when it is disabled (or goes with its scene).
//
// One call writes the same width x width block four times, with corners at (x, y), (x, y - width),
// (x - width, y) and (x - width, y - width), where (x, y) is the coordinate in pixels: a square
// of 2 x width pixels a side centred on the hit. A block that would reach past the texture's edge
// is left out whole; the others of the call are still written. The texture is shared by every
// material that uses it, so all of them show the paint.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

class kr_Painter : public engine::Component {
 public:
  /// The live texture painted into; null when the material has no texture.
  std::shared_ptr<engine::Texture> texture;
  /// The pixels the texture had at start-up.
  std::shared_ptr<engine::Texture> backupTexure;

  /// Paints the blocks around `pixelUV` with the first width x width entries of `col`, row by
  /// row; nothing when col holds fewer.
  void ChangePixelColor(glm::vec2 pixelUV, int width, const std::vector<engine::Color>& col);

  void onStart() override;
  void onDisable() override;
};
