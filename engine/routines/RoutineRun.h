#pragma once
// One running routine with everything the scheduler needs to decide when to resume it.

#include "engine/core/Life.h"
#include "engine/routines/Routine.h"

#include <cstdint>

namespace engine {

class Component;
class RoutineScheduler;

class RoutineRun {
 public:
  const RoutineScheduler* scheduler = nullptr;
  Routine root;
  Component* owner = nullptr;
  Life ownerLife;

  Wait wait;
  double dueTime = 0;            // scaled or real time, by wait kind
  std::int64_t waitFrame = 0;    // frame in which the wait began: nothing resumes in that frame
  std::int64_t waitStep = 0;     // physics steps done when the wait began
  std::coroutine_handle<> leaf;  // the innermost awaiting routine, the one to resume

  bool resuming = false;
  bool stopped = false;
  bool finished = false;
  // An exception escaped one of its routines: nothing that awaited it goes on.
  bool failed = false;

  bool over() const { return stopped || finished; }
};

}  // namespace engine
