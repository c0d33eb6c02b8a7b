#pragma once
// The vertices of 2D quads drawn over the frame (UI panels, images, glyphs), in screen pixels
// with the origin at the top left, as pointer events are.

#include <glm/glm.hpp>

namespace engine {

struct QuadVertex {
  glm::vec2 position{0, 0};
  glm::vec2 uv{0, 0};
  glm::vec4 colour{1, 1, 1, 1};
};

/// A rectangle of screen pixels, origin top left (a scissor that clips quads).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
