#pragma once
// A handle that slides along a track: `value` 0..1 says where, `size` 0..1 how much of the track
// the handle covers (how much of the content is in view). Dragging the handle moves it with the
// finger; pressing the track beside it jumps the handle's middle to the finger.

#include "engine/core/Hook.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideAxis.h"

namespace engine {

class Scrollbar : public Selectable {
 public:
  using Direction = SlideDirection;

  /// 0..1, clamped where it is used.
  float size = 0.2f;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> handleRect;
  Hook<void(float)> onValueChanged;

  float value() const { return value_; }
  void setValue(float value);
  void setValueWithoutNotify(float value);

  void refresh() override;
  bool handles(PointerEventType type) const override;
  void onPointerDown(PointerEvent& e) override;
  void onBeginDrag(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;
  void describe(Fields& f) override;

 private:
  float handleSize() const;
  bool assign(float value);
  void follow(glm::vec2 screenPoint);
  void showValue();

  float value_ = 0;
  // Where on the handle the finger took hold, as a fraction of the track from the handle's middle.
  float grab_ = 0;
};

}  // namespace engine
