/*
 * Drives coroutines from the frame loop. Starting one wraps it in a shared run and executes its
 * first step at once; whenever it awaits a wait, suspend() stores the innermost coroutine and the
 * wake-up condition in the run. The frame and physics phases then test those conditions and resume
 * that coroutine. Ending a run frees its coroutine frames, while its entry stays in the list until
 * a phase prunes it.
 */
#include "engine/routines/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& run : runs_) run->stopped = true;
  runs_.clear();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  if (!routine.valid() || routine.done()) return {};
  if (!owner.object().activeInHierarchy()) {
    logWarning("routine not started: object '{}' is inactive", owner.object().path());
    return {};
  }
  auto run = std::make_shared<RoutineRun>();
  run->scheduler = this;
  run->owner = &owner;
  run->ownerLife = owner.life();
  run->root = std::move(routine);
  // Must be set before the first resume, since the waits reach the scheduler through the promise's
  // run pointer.
  run->root.handle().promise().run = run.get();
  run->leaf = run->root.handle();
  // Listed before its first step, so a stopAll() made from within that step already finds it.
  runs_.push_back(run);
  resume(*run);
  return RoutineHandle(run);
}

void RoutineScheduler::suspend(RoutineRun& run, std::coroutine_handle<> leaf, Wait wait) const {
  run.leaf = leaf;
  run.waitFrame = time_.frameCount();
  run.waitStep = time_.physicsStepCount();
  switch (wait.kind) {
    case Wait::Kind::ScaledSeconds: run.dueTime = time_.time() + wait.seconds; break;
    case Wait::Kind::RealSeconds: run.dueTime = time_.realTime() + wait.seconds; break;
    default: run.dueTime = 0; break;
  }
  run.wait = std::move(wait);
}

void RoutineScheduler::resume(RoutineRun& run) {
  if (run.over()) return;
  run.resuming = true;
  run.leaf.resume();
  run.resuming = false;
  if (run.over()) end(run);
}

// A routine may stop itself or its owner's routines while its own code is on the stack. Its frame
// must survive that, so nothing is destroyed while resuming is set; resume() calls this again once
// control has returned.
void RoutineScheduler::end(RoutineRun& run) {
  run.stopped = run.stopped || !run.finished;
  // Destroying the root frame destroys every routine it awaits, since they live inside it.
  if (!run.resuming) run.root = Routine();
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
  if (auto run = handle.run_.lock(); run && !run->over()) {
    run->stopped = true;
    end(*run);
  }
}

void RoutineScheduler::stopAll(const Component& owner) {
  for (auto& run : runs_) {
    if (run->owner == &owner && !run->over()) {
      run->stopped = true;
      end(*run);
    }
  }
}

// The life is tested first because the owner pointer may be used only while its component still
// exists.
bool RoutineScheduler::ownerGone(const RoutineRun& run) const {
  return !Lives::live(run.ownerLife) || !run.owner->object().activeInHierarchy();
}

bool RoutineScheduler::due(const RoutineRun& run) const {
  if (run.wait.kind == Wait::Kind::AfterPhysicsStep) return false;
  // Holds back zero and negative waits too: waitSeconds(0) begun in frame 10 resumes in frame 11
  // at the earliest.
  if (time_.frameCount() <= run.waitFrame) return false;
  switch (run.wait.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::ScaledSeconds: return time_.time() >= run.dueTime;
    case Wait::Kind::RealSeconds: return time_.realTime() >= run.dueTime;
    // An empty predicate counts as fulfilled; calling an empty std::function would throw.
    case Wait::Kind::Until: return !run.wait.predicate || run.wait.predicate();
    case Wait::Kind::AfterPhysicsStep: return false;
  }
  return false;
}

void RoutineScheduler::runFrame() {
  // Routines started while this runs have already had their first step; they wait for later.
  std::vector<std::shared_ptr<RoutineRun>> snapshot = runs_;
  for (auto& run : snapshot) {
    if (run->over()) continue;
    if (ownerGone(*run)) {
      run->stopped = true;
      end(*run);
      continue;
    }
    if (due(*run)) resume(*run);
  }
  prune();
}

void RoutineScheduler::runAfterPhysicsStep() {
  // The copy keeps iteration valid when a resumed routine starts others and so grows runs_, and
  // its shared pointers keep each run alive meanwhile.
  std::vector<std::shared_ptr<RoutineRun>> snapshot = runs_;
  for (auto& run : snapshot) {
    if (run->over() || run->wait.kind != Wait::Kind::AfterPhysicsStep) continue;
    // Needs a step completed after the wait began: one begun at count 7 resumes once the count is
    // 8.
    if (time_.physicsStepCount() <= run->waitStep) continue;
    if (ownerGone(*run)) {
      run->stopped = true;
      end(*run);
      continue;
    }
    resume(*run);
  }
  prune();
}

void RoutineScheduler::prune() {
  // A run still being resumed stays listed even when over, because its code is executing; a later
  // prune removes it.
  std::erase_if(runs_, [](const std::shared_ptr<RoutineRun>& r) { return r->over() && !r->resuming; });
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(runs_.begin(), runs_.end(), [](auto& r) { return !r->over(); }));
}

std::size_t RoutineScheduler::runningCount(const Component& owner) const {
  return static_cast<std::size_t>(
      std::count_if(runs_.begin(), runs_.end(), [&](auto& r) { return !r->over() && r->owner == &owner; }));
}

}  // namespace engine
