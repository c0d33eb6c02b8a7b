#pragma once
// The empty routine: its current value is itself, advancing it reports at once that it has
// finished, and resetting it does nothing. Handing it to a routine runner ends it immediately,
// which makes it a placeholder wherever a routine is expected but there is nothing to do.

#include "engine/routines/Routine.h"

class Job_eum {
 public:
  const Job_eum& Current() const { return *this; }
  /// Always false: there is never a next step.
  bool MoveNext() { return false; }
  void Reset() {}

  /// The same as a routine: `component.startRoutine(Job_eum{})` starts it and it is over at once.
  operator engine::Routine() const { return Empty(); }

 private:
  static engine::Routine Empty() { co_return; }
};
