#include "engine/ui/Rect.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"

#include <cmath>

namespace engine {

void describe(Fields& f, Rect& rect) {
  f("x", rect.x);
  f("y", rect.y);
  f("width", rect.width);
  f("height", rect.height);
}

glm::vec2 RectGeometry::toScreenPoint(glm::vec2 local) const {
  const glm::vec4 p = toScreen * glm::vec4(local, 0, 1);
  return {p.x, p.y};
}

std::optional<glm::vec2> RectGeometry::toLocalPoint(glm::vec2 screen) const {
  // Only the plane of the element matters: solve the 2D affine part, which also covers elements
  // tilted out of the screen plane (they appear squashed, not skipped).
  const glm::vec2 ax{toScreen[0].x, toScreen[0].y};
  const glm::vec2 ay{toScreen[1].x, toScreen[1].y};
  const glm::vec2 origin{toScreen[3].x, toScreen[3].y};
  const float det = ax.x * ay.y - ay.x * ax.y;
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
  const glm::vec2 d = screen - origin;
  return glm::vec2{(d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
}

std::array<glm::vec2, 4> RectGeometry::screenQuad() const {
  const glm::vec2 lo = rect.min(), hi = rect.max();
  return {toScreenPoint(lo), toScreenPoint({hi.x, lo.y}), toScreenPoint(hi), toScreenPoint({lo.x, hi.y})};
}

bool RectGeometry::contains(glm::vec2 screen) const {
  if (!valid) return false;
  const std::optional<glm::vec2> local = toLocalPoint(screen);
  return local && rect.contains(*local);
}

}  // namespace engine
