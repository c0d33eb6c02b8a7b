/*
 * Maps a finger's place on the track to a value in the range, and the value back to the anchors of
 * the fill and handle. Input goes through follow() and setNormalizedValue() to setValue(), the one
 * route that runs the hook. Reads pass the stored number through constrain(), so a changed range
 * or rounding setting takes effect without a new assignment.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/ui/SlideAxis.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::constrain(float v) const {
  if (std::isnan(v)) v = minValue;
  // std::clamp needs its bounds in order, so a range with minValue above maxValue is sorted here;
  // such a slider simply runs downwards.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? roundHalfEven(v) : v;
}

float Slider::value() const { return constrain(value_); }

bool Slider::assign(float v) {
  // Read before the write, and compared in constrained form: with whole numbers, going from 3 to
  // 3.2 is no change and runs no hook.
  const float before = value();
  value_ = constrain(v);
  showValue();
  return value() != before;
}

void Slider::setValue(float v) {
  if (assign(v)) onValueChanged(value());
}

void Slider::setValueWithoutNotify(float v) { assign(v); }

float Slider::normalizedValue() const { return inverseLerp(minValue, maxValue, value()); }

// The clamp is needed because a finger past the track's end gives a fraction outside 0..1. For a
// range of 10 to 20, 0.25 gives 12.5 and 1.2 gives 20.
void Slider::setNormalizedValue(float t) { setValue(lerpUnclamped(minValue, maxValue, clamp01(t))); }

void Slider::refresh() {
  Selectable::refresh();
  showValue();
}

void Slider::showValue() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) SlideAxis::anchorSpan(*fill, direction, 0, t);
  // Both ends are the same, so the handle's anchors meet at one point on the axis.
  if (RectTransform* handle = handleRect.get()) SlideAxis::anchorSpan(*handle, direction, t, t);
}

void Slider::follow(glm::vec2 screenPoint) {
  RectTransform* track = SlideAxis::track(object(), handleRect.get(), fillRect.get());
  if (!track) return;
  if (std::optional<float> t = SlideAxis::position(*track, direction, screenPoint)) setNormalizedValue(*t);
}

bool Slider::handles(PointerEventType type) const {
  return type != PointerEventType::Click;
}

void Slider::onPointerDown(PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (interactable) follow(e.position);
}

void Slider::onBeginDrag(PointerEvent& e) { e.use(); }

void Slider::onDrag(PointerEvent& e) {
  e.use();
  if (interactable) follow(e.position);
}

void Slider::onEndDrag(PointerEvent& e) { e.use(); }

void Slider::describe(Fields& f) {
  Selectable::describe(f);
  f("minValue", minValue);
  f("maxValue", maxValue);
  f("wholeNumbers", wholeNumbers);
  f("direction", direction);
  f("fillRect", fillRect);
  f("handleRect", handleRect);
  // Exposes the raw field, so a value written this way skips the hook and is constrained when
  // read.
  f("value", value_);
}

}  // namespace engine
