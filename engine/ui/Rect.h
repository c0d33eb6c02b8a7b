#pragma once
// Rectangles of the UI. A `Rect` is axis-aligned in an element's own units; a `RectGeometry` is
// that rectangle together with the mapping from the element's space to the screen, so it also
// describes rotated and scaled elements.
//
// Screen space is pixels with the origin at the top left, x to the right and y downwards: the
// space of pointer events, automation scripts and the renderer's 2D quads. Element spaces follow
// the same orientation, so a positive rotation turns an element clockwise on screen.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <optional>

namespace engine {

class Fields;

struct Rect {
  /// The top-left corner and the size; y grows downwards.
  float x = 0, y = 0, width = 0, height = 0;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Half-open, so two rectangles sharing an edge never both claim a point on it; an empty or
  /// inverted rectangle contains nothing.
  bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

void describe(Fields& f, Rect& rect);

struct RectGeometry {
  /// The element's rectangle in its own units, relative to its pivot.
  Rect rect;
  /// From the element's own space to screen pixels.
  glm::mat4 toScreen{1};
  /// False when the element is not inside a canvas, so it has no place on screen.
  bool valid = false;

  glm::vec2 toScreenPoint(glm::vec2 local) const;
  /// The element-space point under a screen point; nothing when the element is squashed flat.
  std::optional<glm::vec2> toLocalPoint(glm::vec2 screen) const;
  /// Corners on screen: top-left, top-right, bottom-right, bottom-left (of the unrotated rect).
  std::array<glm::vec2, 4> screenQuad() const;
  glm::vec2 screenCentre() const { return toScreenPoint(rect.centre()); }
  bool contains(glm::vec2 screen) const;
};

}  // namespace engine
