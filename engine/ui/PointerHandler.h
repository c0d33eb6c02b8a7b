#pragma once
// What a component implements to hear pointer events (alongside deriving from Component).
//
// Delivery: an event starts at the element under the finger and climbs towards its canvas.
// Every enabled handler on the way that takes that kind of event (`handles`) hears it, nearest
// first and in component order on one object, until one of them marks it used; so an element
// that does not take an event passes it to the nearest ancestor that does. The standard controls
// mark what they act on as used; an EventTrigger leaves that to its entries.
//
// Per finger the order is: down; begin drag once the finger has moved past the drag threshold,
// then drag on every move; end drag on release (only after a drag began); up; then click when
// the finger is released over the element that takes the click. A drag taken by an element other
// than the one that would take the click (a list scrolled from one of its buttons) cancels the
// click. Every event after the down climbs from the element first pressed, wherever the finger is.

#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  /// Whether this handler takes events of this kind; the others pass it by.
  virtual bool handles(PointerEventType type) const = 0;
  virtual void onPointerDown(PointerEvent& /*event*/) {}
  virtual void onPointerUp(PointerEvent& /*event*/) {}
  virtual void onPointerClick(PointerEvent& /*event*/) {}
  virtual void onBeginDrag(PointerEvent& /*event*/) {}
  virtual void onDrag(PointerEvent& /*event*/) {}
  virtual void onEndDrag(PointerEvent& /*event*/) {}

  /// Calls the hook for `type`.
  void receive(PointerEventType type, PointerEvent& event);
};

}  // namespace engine
