#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider. It shows
// the value by anchoring its fill rectangle from the start up to the value and its handle at it.
//
// The track a finger moves along is the handle's parent (the space the handle slides in), else
// the fill's parent, else the slider itself; the value follows the finger's place on it.

#include "engine/core/Hook.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideAxis.h"

namespace engine {

class Slider : public Selectable {
 public:
  using Direction = SlideDirection;

  float minValue = 0;
  float maxValue = 1;
  /// Rounds the value to whole numbers (halves to even).
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  /// Runs with the new value whenever it changes (not through setValueWithoutNotify).
  Hook<void(float)> onValueChanged;

  /// The value, kept within the range and rounded as the settings say now.
  float value() const;
  void setValue(float value);
  void setValueWithoutNotify(float value);
  /// Where the value lies in the range, 0..1.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void refresh() override;
  bool handles(PointerEventType type) const override;
  void onPointerDown(PointerEvent& e) override;
  void onBeginDrag(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;
  void describe(Fields& f) override;

 private:
  float constrain(float value) const;
  bool assign(float value);
  void follow(glm::vec2 screenPoint);
  void showValue();

  float value_ = 0;
};

}  // namespace engine
