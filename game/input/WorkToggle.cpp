#include "game/input/WorkToggle.h"

bool ForceWork(const boolReturnDelatage& toggle, bool on) {
  if (!toggle) return false;
  if (toggle() == on) return true;
  // The first flip left the state it started from; a toggle that answers the same way twice is
  // not flipped a third time, so a broken toggle cannot keep the caller looping.
  if (!toggle) return false;
  return toggle() == on;
}
