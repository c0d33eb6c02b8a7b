/*
 * Turns the scrollbar's value into the content's offset and the handle's size. The scrollbar alone
 * holds the place: a drag on the content only changes its value, and sync() derives the rest. The
 * frame runs sync() again, so a view or content that has changed size is picked up without any
 * event.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

float ScrollView::overflow() {
  RectTransform* view = getComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!view || !c) return 0;
  return std::max(0.f, along(c->size()) - along(view->size()));
}

void ScrollView::sync() {
  RectTransform* c = content.get();
  Scrollbar* bar = scrollbar.get();
  RectTransform* view = getComponent<RectTransform>();
  if (!c || !view) return;
  const float value = bar ? bar->value() : 0.f;
  // Negative, since the content slides back past the view's start. With content 500 long, a view
  // of 200 and a value of 0.5, the overflow is 300 and the offset -150.
  const float offset = -value * overflow();
  // Written only when it changes, so an unmoved list costs its layout nothing.
  glm::vec2 position = c->anchoredPosition;
  (vertical ? position.y : position.x) = offset;
  if (position != c->anchoredPosition) c->anchoredPosition = position;
  if (bar) {
    const float whole = along(c->size());
    // The same sizes give a handle of 200 / 500 = 0.4. Content of no length gets a full handle
    // instead of a division by zero.
    bar->size = whole > 0 ? std::clamp(along(view->size()) / whole, 0.f, 1.f) : 1.f;
  }
}

bool ScrollView::handles(PointerEventType type) const {
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}

void ScrollView::onBeginDrag(PointerEvent& e) { e.use(); }

void ScrollView::onDrag(PointerEvent& e) {
  e.use();
  Scrollbar* bar = scrollbar.get();
  RectTransform* view = getComponent<RectTransform>();
  const float range = overflow();
  // A range of zero would divide by zero below, so content that fits ignores the drag, though the
  // event is already used.
  if (!bar || !bar->interactable || !view || range <= 0) return;
  // The finger moves in screen pixels, the content in the view's units.
  const RectGeometry g = view->geometry();
  const glm::vec2 unit = vertical ? glm::vec2(0, 1) : glm::vec2(1, 0);
  // Subtracting the mapped origin cancels the view's place on screen and leaves its scale. At 2
  // pixels per unit and a range of 300, a drag of -30 pixels is 15 units and raises the value by
  // 0.05.
  const float pixelsPerUnit = glm::length(g.toScreenPoint(unit) - g.toScreenPoint({0, 0}));
  // Written as a negation so that NaN is turned away too.
  if (!(pixelsPerUnit > 0)) return;
  // Content follows the finger: dragging it towards the start shows more of its end.
  bar->setValue(bar->value() - along(e.delta) / pixelsPerUnit / range);
  // Moves the content now instead of waiting for the late update.
  sync();
}

void ScrollView::onEndDrag(PointerEvent& e) { e.use(); }

void ScrollView::onStart() { sync(); }

void ScrollView::onLateUpdate() { sync(); }

void ScrollView::describe(Fields& f) {
  f("content", content);
  f("scrollbar", scrollbar);
  f("vertical", vertical);
}

}  // namespace engine
