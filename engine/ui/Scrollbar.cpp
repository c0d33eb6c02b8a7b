/*
 * Converts between a finger's place on the track and a value, and between that value and the
 * handle's anchors. The handle's start runs from 0 to 1 minus its size, and follow() and
 * showValue() apply that same mapping in opposite directions. A press sets grab_ first, and the
 * drags after it rely on that offset.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"

#include <algorithm>
#include <cmath>

namespace engine {

// NaN is tested apart because std::clamp would let it through.
float Scrollbar::handleSize() const { return std::isnan(size) ? 0.f : std::clamp(size, 0.f, 1.f); }

// Compares after clamping, so pushing a value of 1 to 1.3 reports no change and setValue() stays
// silent. The handle is placed again either way.
bool Scrollbar::assign(float v) {
  const float before = value_;
  value_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
  showValue();
  return value_ != before;
}

void Scrollbar::setValue(float v) {
  if (assign(v)) onValueChanged(value_);
}

void Scrollbar::setValueWithoutNotify(float v) { assign(v); }

void Scrollbar::refresh() {
  Selectable::refresh();
  showValue();
}

void Scrollbar::showValue() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  const float s = handleSize();
  // With a size of 0.2 and a value of 0.5 the handle covers 0.4 to 0.6 of the track.
  const float start = value_ * (1 - s);
  SlideAxis::anchorSpan(*handle, direction, start, start + s);
}

void Scrollbar::follow(glm::vec2 screenPoint) {
  RectTransform* track = SlideAxis::track(object(), handleRect.get(), nullptr);
  if (!track) return;
  const std::optional<float> t = SlideAxis::position(*track, direction, screenPoint);
  const float s = handleSize();
  // A handle that fills the whole track has nowhere to go.
  if (!t || s >= 1) return;
  // Solves showValue()'s mapping for the value: a finger at 0.7 holding the handle 0.1 past its
  // middle, with size 0.2, gives (0.7 - 0.1 - 0.1) / 0.8 = 0.625. Results outside 0..1 are clamped
  // in assign().
  setValue((*t - grab_ - s * 0.5f) / (1 - s));
}

bool Scrollbar::handles(PointerEventType type) const { return type != PointerEventType::Click; }

void Scrollbar::onPointerDown(PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (!interactable) return;
  // Cleared so that an earlier hold cannot shift a press beside the handle.
  grab_ = 0;
  RectTransform* handle = handleRect.get();
  RectTransform* track = SlideAxis::track(object(), handle, nullptr);
  if (handle && track && handle->contains(e.position)) {
    const std::optional<float> t = SlideAxis::position(*track, direction, e.position);
    const float s = handleSize();
    if (t) grab_ = *t - (value_ * (1 - s) + s * 0.5f);
    // Taking hold of the handle leaves the value as it is until a drag comes.
    return;
  }
  follow(e.position);
}

void Scrollbar::onBeginDrag(PointerEvent& e) { e.use(); }

void Scrollbar::onDrag(PointerEvent& e) {
  e.use();
  if (interactable) follow(e.position);
}

void Scrollbar::onEndDrag(PointerEvent& e) { e.use(); }

void Scrollbar::describe(Fields& f) {
  Selectable::describe(f);
  f("size", size);
  f("direction", direction);
  f("handleRect", handleRect);
  f("value", value_);
}

}  // namespace engine
