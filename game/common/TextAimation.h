#pragma once
// A ticker: the text element scrolls left at 200 units per second until its right edge has
// passed the anchor (its horizontal position equals minus its width), then re-enters from half
// its width to the right and scrolls again. The vertical position is left alone.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class TextAimation : public engine::Component {
 public:
  /// Scroll speed in canvas units per second.
  static constexpr float kSpeed = 200;

  /// The element's own rectangle, found before the first frame.
  engine::Ref<engine::RectTransform> rect;
  /// Minus the rectangle's width, taken before the first frame: where a pass ends.
  float width = 0;

  void onStart() override;
  void onUpdate() override;
};
