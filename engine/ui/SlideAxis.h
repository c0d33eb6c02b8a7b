#pragma once
// The geometry that sliders and scrollbars share: reading a finger's place along a track and
// anchoring a part (fill, handle) over a stretch of it, in any of the four directions.

#include <glm/vec2.hpp>

#include <optional>

namespace engine {

class Object;
class RectTransform;

enum class SlideDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

class SlideAxis {
 public:
  /// The rectangle a handle slides in: the handle's parent, else the fill's parent, else the
  /// control's own rectangle.
  static RectTransform* track(Object& control, RectTransform* handle, RectTransform* fill);
  /// Where a screen point lies along the track, 0 at its start to 1 at its end (not clamped);
  /// nothing when the track is flat or has no place on screen.
  static std::optional<float> position(RectTransform& track, SlideDirection direction, glm::vec2 screenPoint);
  /// Anchors `part` from `from` to `to` along the axis (fractions from the start), leaving the
  /// other axis as it is.
  static void anchorSpan(RectTransform& part, SlideDirection direction, float from, float to);
};

}  // namespace engine
