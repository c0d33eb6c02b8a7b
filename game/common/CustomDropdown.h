#pragma once
// A drop-down list that puts no blocker behind its open list: taps outside the list reach the
// controls beneath and leave the list open, so the player can keep using the screen while
// choosing. Everything else is the engine's drop-down.

#include "engine/ui/Dropdown.h"

class CustomDropdown : public engine::Dropdown {
 public:
  CustomDropdown() { createBlocker = false; }
  /// A scene file may carry the base's blocker setting; this list never has one.
  void onCreate() override;
};
