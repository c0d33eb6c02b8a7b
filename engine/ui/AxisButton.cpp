/*
 * Counts the fingers on the button and holds an input axis from the first counted press until the
 * count returns to zero or the button is disabled.
 */
#include "engine/ui/AxisButton.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"

namespace engine {

void AxisButton::describe(Fields& f) {
  Button::describe(f);
  f("axis", axis);
  f("value", value);
}

void AxisButton::onPointerDown(PointerEvent& e) {
  Button::onPointerDown(e);
  if (!interactable) return;
  ++fingers_;
  if (Input* input = world().subsystem<Input>()) input->holdAxis(axis, value);
}

void AxisButton::onPointerUp(PointerEvent& e) {
  Button::onPointerUp(e);
  // The guard keeps a release whose press was not counted from taking the count below zero.
  if (fingers_ > 0 && --fingers_ == 0) release();
}

void AxisButton::onDisable() {
  Button::onDisable();
  if (fingers_ > 0) release();
  fingers_ = 0;
}

void AxisButton::release() {
  if (Input* input = world().subsystem<Input>()) input->releaseAxis(axis);
}

}  // namespace engine
