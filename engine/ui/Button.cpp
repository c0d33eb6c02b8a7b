/*
 * Adds press, release and click hooks to Selectable, testing interactable as each event arrives.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::click() {
  if (interactable && isActiveAndEnabled()) onClick();
}

bool Button::handles(PointerEventType type) const {
  return Selectable::handles(type) || type == PointerEventType::Click;
}

void Button::onPointerDown(PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (interactable) onPress();
}

void Button::onPointerUp(PointerEvent& e) {
  Selectable::onPointerUp(e);
  if (interactable) onRelease();
}

void Button::onPointerClick(PointerEvent& e) {
  // The event is used even when click then declines to run the hook.
  e.use();
  click();
}

}  // namespace engine
