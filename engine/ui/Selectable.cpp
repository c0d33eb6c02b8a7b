/*
 * Works out a control's state from its flag and the fingers held on it, and shows it on a graphic.
 * The pointer handlers only record fingers; refresh() does the showing and keeps the graphic in
 * shownOn_, so that a later refresh or onDisable() can undo it there. Derived controls extend
 * refresh() and call this one first.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

void clearState(Graphic* g) {
  if (!g) return;
  // The tint is multiplied in, so white leaves the graphic's own colour unchanged.
  g->setStateTint({1, 1, 1, 1});
  if (auto* image = dynamic_cast<Image*>(g)) image->setStatePicture(nullptr);
}

}  // namespace

Selectable::State Selectable::state() const {
  // Disabled wins over pressed, but held fingers stay recorded: a control made interactable again
  // during the press shows as pressed.
  if (!interactable) return State::Disabled;
  return fingersDown_.empty() ? State::Normal : State::Pressed;
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return getComponent<Graphic>();
}

void Selectable::refresh() {
  // Settings may be written before the component is attached (a scene file); nothing to show yet.
  if (!created()) return;
  Graphic* g = target();
  // The target may differ from the last refresh; the former one would otherwise keep its tint or
  // swapped picture.
  if (shownOn_.get() != g) {
    clearState(shownOn_.get());
    shownOn_.reset(g);
  }
  if (!g) return;
  const State s = state();
  // Both settings start out neutral and both are applied below, so switching the transition also
  // removes what the previous one showed.
  glm::vec4 tint{1, 1, 1, 1};
  const Picture* picture = nullptr;
  if (transition == Transition::ColourTint) {
    tint = Graphic::rgba(s == State::Disabled  ? colours.disabled
                         : s == State::Pressed ? colours.pressed
                                               : colours.normal);
  } else if (transition == Transition::PictureSwap) {
    // Normal picks the pressed picture here too, but the next line discards it.
    const Picture& p = s == State::Disabled ? pictures.disabled : pictures.pressed;
    if (s != State::Normal && !p.empty()) picture = &p;
  }
  g->setStateTint(tint);
  if (auto* image = dynamic_cast<Image*>(g)) image->setStatePicture(picture);
}

bool Selectable::handles(PointerEventType type) const {
  return type == PointerEventType::Down || type == PointerEventType::Up;
}

void Selectable::onPointerDown(PointerEvent& e) {
  e.use();
  if (interactable) fingersDown_.push_back(e.finger);
}

void Selectable::onPointerUp(PointerEvent& e) {
  e.use();
  // Erases even when not interactable, so a control disabled during a press does not keep a finger
  // that has lifted.
  std::erase(fingersDown_, e.finger);
}

void Selectable::Colours::describe(Fields& f) {
  f("normal", normal);
  f("pressed", pressed);
  f("disabled", disabled);
}

void Selectable::Pictures::describe(Fields& f) {
  f("pressed", pressed);
  f("disabled", disabled);
}

void Selectable::describe(Fields& f) {
  f("interactable", interactable);
  f("transition", transition);
  f("targetGraphic", targetGraphic);
  f("colours", colours);
  f("pictures", pictures);
}

void Selectable::onDisable() {
  fingersDown_.clear();
  clearState(shownOn_.get());
  shownOn_.reset();
}

}  // namespace engine
