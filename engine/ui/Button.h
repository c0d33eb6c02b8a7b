#pragma once
// A push button: hooks for the press and release of a finger on it and for the click (released
// over it). Not interactable, it takes the events and runs none of them.

#include "engine/core/Hook.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Hook<void()> onClick;
  /// A finger went down on the button.
  Hook<void()> onPress;
  /// A finger that went down on the button came up, wherever it is now.
  Hook<void()> onRelease;

  /// Runs the click hook, as a tap would; nothing when not interactable.
  void click();

  bool handles(PointerEventType type) const override;
  void onPointerDown(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;
  void onPointerClick(PointerEvent& e) override;
};

}  // namespace engine
