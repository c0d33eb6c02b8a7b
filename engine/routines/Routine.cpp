#include "engine/routines/Routine.h"

#include "engine/core/Log.h"
#include "engine/routines/RoutineRun.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

HandOff Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (!p.continuation) {
    if (p.run) p.run->finished = true;
  } else if (!(p.run && p.run->failed)) {
    return handOff(p.continuation);
  }
  return handOff(std::noop_coroutine());
}

bool Routine::Awaiter::start(std::coroutine_handle<> parent, RoutineRun* run) noexcept {
  // The child runs inside this call. One that ends at once lets the parent go straight on, so a
  // loop awaiting such routines keeps the stack flat in every build (a returned handle is a tail
  // call only where the compiler optimises it into one), unless it ended by an exception, which
  // ends the parent too. Only a child that waits resumes its parent when it ends; until then its
  // continuation is a no-op.
  promise_type& promise = child.handle_.promise();
  promise.run = run;
  promise.continuation = std::noop_coroutine();
  child.handle_.resume();
  if (child.handle_.done()) return run && run->failed;
  promise.continuation = parent;
  return true;
}

void Routine::promise_type::unhandled_exception() {
  // Game code reports failures by skipping, not by throwing; an escaped exception is a bug, and
  // ending the routine keeps the frame loop alive. The routines awaiting it end with it: going on
  // as if it had finished would run their next steps on work that never happened.
  const char* awaited = continuation ? "; the routines awaiting it end too" : "";
  try {
    throw;
  } catch (const std::exception& e) {
    logError("routine ended by an exception: {}{}", e.what(), awaited);
  } catch (...) {
    logError("routine ended by an unknown exception{}", awaited);
  }
  if (run) {
    run->failed = true;
    run->stopped = true;
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void detail::suspendOn(RoutineRun& run, std::coroutine_handle<> leaf, Wait wait) {
  run.scheduler->suspend(run, leaf, std::move(wait));
}

bool RoutineHandle::running() const {
  auto run = run_.lock();
  return run && !run->over();
}

}  // namespace engine
