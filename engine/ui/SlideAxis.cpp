/*
 * Converts between screen points, fractions along a track and anchors for the two kinds of
 * control. position() and anchorSpan() share the same rule for mirrored directions, so a fraction
 * read from a finger can be handed back as an anchor in the same direction.
 */
#include "engine/ui/SlideAxis.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool horizontal(SlideDirection d) { return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft; }
bool reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::BottomToTop; }

RectTransform* parentRect(RectTransform* rt) {
  if (!rt) return nullptr;
  Transform* p = rt->transform().parent();
  return p ? p->object().getComponent<RectTransform>() : nullptr;
}

}  // namespace

RectTransform* SlideAxis::track(Object& control, RectTransform* handle, RectTransform* fill) {
  // A missing part, a part without a parent and a parent without a RectTransform all fall through
  // to the next choice.
  if (RectTransform* t = parentRect(handle)) return t;
  if (RectTransform* t = parentRect(fill)) return t;
  return control.getComponent<RectTransform>();
}

std::optional<float> SlideAxis::position(RectTransform& track, SlideDirection direction, glm::vec2 screenPoint) {
  const RectGeometry g = track.geometry();
  if (!g.valid) return std::nullopt;
  const std::optional<glm::vec2> local = g.toLocalPoint(screenPoint);
  if (!local) return std::nullopt;
  const bool h = horizontal(direction);
  const float length = h ? g.rect.width : g.rect.height;
  // Rules out zero, negative and NaN lengths before the division.
  if (!(length > 0)) return std::nullopt;
  // For a rectangle starting at -50 and 200 wide, a local x of 100 gives 150 / 200 = 0.75, or 0.25
  // from right to left.
  const float t = ((h ? local->x - g.rect.x : local->y - g.rect.y)) / length;
  return reversed(direction) ? 1 - t : t;
}

void SlideAxis::anchorSpan(RectTransform& part, SlideDirection direction, float from, float to) {
  // Mirroring swaps the ends as well, so the lower anchor stays the lower one: 0 to 0.3 becomes
  // 0.7 to 1.
  const float lo = reversed(direction) ? 1 - to : from;
  const float hi = reversed(direction) ? 1 - from : to;
  if (horizontal(direction)) {
    part.anchorMin.x = lo;
    part.anchorMax.x = hi;
  } else {
    part.anchorMin.y = lo;
    part.anchorMax.y = hi;
  }
}

}  // namespace engine
