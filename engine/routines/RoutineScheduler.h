#pragma once
// Runs the routines of one world: starts them, resumes them when their waits are over, and ends
// them with their owners.

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineRun.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Component& owner, Routine routine);
  void stop(const RoutineHandle& handle);
  void stopAll(const Component& owner);
  /// The routine phase of a frame: resumes every routine whose wait is over.
  void runFrame();
  /// Resumes the routines waiting for the physics step that just ended.
  void runAfterPhysicsStep();
  std::size_t runningCount() const;
  std::size_t runningCount(const Component& owner) const;

  /// Called by the waits: records what the run now waits for.
  void suspend(RoutineRun& run, std::coroutine_handle<> leaf, Wait wait) const;

 private:
  void resume(RoutineRun& run);
  bool ownerGone(const RoutineRun& run) const;
  bool due(const RoutineRun& run) const;
  void end(RoutineRun& run);
  void prune();

  const Time& time_;
  std::vector<std::shared_ptr<RoutineRun>> runs_;
};

}  // namespace engine
