/*
 * Flips a flag on click and mirrors it in the check graphic's enabled state, with setIsOn() as the
 * route that runs the hook.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
namespace engine {

void Toggle::setIsOn(bool on) {
  // Also ends the recursion when a hook sets the same value again.
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  onValueChanged(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  refresh();
}

void Toggle::refresh() {
  Selectable::refresh();
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->setEnabled(isOn_);
}

bool Toggle::handles(PointerEventType type) const {
  return Selectable::handles(type) || type == PointerEventType::Click;
}

void Toggle::onPointerClick(PointerEvent& e) {
  e.use();
  if (interactable) setIsOn(!isOn_);
}

void Toggle::describe(Fields& f) {
  Selectable::describe(f);
  f("graphic", graphic);
  f("isOn", isOn_);
}

}  // namespace engine
