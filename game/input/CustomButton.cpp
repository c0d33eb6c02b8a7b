/*
 * Turns finger presses on a button into rises and falls of its named axis, keeping the pressing
 * fingers in fingers_. Enabling registers the axis, which has to happen before a press can start a
 * ramp; each accepted press or release then goes on to the world's InputController.
 */
#include "game/input/CustomButton.h"

#include "engine/reflect/Fields.h"
#include "engine/ui/PointerEvent.h"
#include "game/input/InputController.h"

#include <algorithm>

void CustomButton::describe(engine::Fields& f) {
  Button::describe(f);
  f("_name", _name);
  f("_axisValue", _axisValue);
  f("_sensitivity", _sensitivity);
}

void CustomButton::onEnable() {
  Button::onEnable();
  InputController::Instance(world()).Register(*this);
}

void CustomButton::onDisable() {
  if (!fingers_.empty()) {
    fingers_.clear();
    // Looks the controller up without making one: where none exists, no ramp is left to release.
    if (InputController* c = InputController::existing(world())) c->OnPointerUp(*this);
  }
  Button::onDisable();
}

void CustomButton::onPointerDown(engine::PointerEvent& e) {
  e.use();
  if (!interactable) return;
  fingers_.push_back(e.finger);
  InputController::Instance(world()).OnPointerDown(*this);
}

void CustomButton::onPointerUp(engine::PointerEvent& e) {
  e.use();
  // Only a finger that pressed it lets it go: one that went down while it was not interactable
  // started nothing.
  auto it = std::find(fingers_.begin(), fingers_.end(), e.finger);
  if (it == fingers_.end()) return;
  fingers_.erase(it);
  InputController::Instance(world()).OnPointerUp(*this);
}
