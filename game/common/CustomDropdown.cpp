/*
 * Turns the blocker off again after the base's creation step.
 */
#include "game/common/CustomDropdown.h"

void CustomDropdown::onCreate() {
  engine::Dropdown::onCreate();
  createBlocker = false;
}
