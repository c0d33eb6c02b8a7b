/*
 * Turns drag events into the shared inputMove by comparing the screen's touch list with the point
 * where the drag began. The events only trigger the work; positions come from the input subsystem.
 * BegainDrag has to run first, since Drag measures from the point it stores.
 */
#include "game/input/DragInput.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

const std::vector<engine::Pointer>* touches(engine::World& world) {
  const engine::Input* input = world.subsystem<engine::Input>();
  // Null covers both no input subsystem and no touches, so callers may use front() and back() on
  // any list they get.
  return input && !input->pointers().empty() ? &input->pointers() : nullptr;
}

}  // namespace

void DragInput::BegainDrag() {
  if (const auto* list = touches(world())) point = list->front().position;
}

void DragInput::Drag() {
  const auto* list = touches(world());
  const engine::Pointer* last = list ? &list->back() : nullptr;
  const bool stationary = last && last->phase() == engine::PointerPhase::Held && last->delta == glm::vec2(0);
  if (!last || last->released || stationary) {
    inputMove = 0;
    return;
  }
  point2 = last->position;
  // A finger 60 pixels right of the start in a 0.02 s frame gives 60 x 40 x 0.02 = 48.
  inputMove = (point2.x - point.x) * kDragFactor * time().deltaTime();
}

bool DragInput::handles(engine::PointerEventType type) const {
  using T = engine::PointerEventType;
  return type == T::BeginDrag || type == T::Drag || type == T::EndDrag;
}

void DragInput::onBeginDrag(engine::PointerEvent& e) {
  e.use();
  BegainDrag();
}

void DragInput::onDrag(engine::PointerEvent& e) {
  e.use();
  Drag();
}

void DragInput::onEndDrag(engine::PointerEvent& e) {
  e.use();
  DragEnd();
}
