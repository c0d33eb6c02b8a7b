#pragma once
// Resumable routines as C++20 coroutines. A routine is a function returning engine::Routine that
// `co_await`s the waits below; it is started on a component (Component::startRoutine), runs its
// first step inside that call, and is resumed by its world's frame loop when its wait is over.
//
//   engine::Routine Blink(Light& light) {
//     for (;;) {
//       light.setEnabled(!light.enabled());
//       co_await engine::waitSeconds(0.5f);
//     }
//   }
//
// Awaiting another Routine runs it in place and continues when it ends.

#include "engine/core/Coroutine.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineRun;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    HandOff await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    /// The run this frame belongs to; shared by a routine and the routines it awaits.
    RoutineRun* run = nullptr;
    /// The awaiting routine to continue when this one ends, if it was awaited; a no-op while
    /// the awaiting routine is still inside the call that started this one.
    std::coroutine_handle<> continuation;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

  /// Awaiting a routine inside another runs it now, as part of the awaiting routine.
  struct Awaiter;
  Awaiter operator co_await() && noexcept;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct Routine::Awaiter {
  Routine child;
  bool await_ready() const noexcept { return child.done(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> parent) noexcept {
    return start(parent, parent.promise().run);
  }
  void await_resume() const noexcept {}

  /// Runs the child's first step; false when the parent goes straight on.
  bool start(std::coroutine_handle<> parent, RoutineRun* run) noexcept;
};

inline Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter{std::move(*this)}; }

/// What a suspended routine waits for.
struct Wait {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds, AfterPhysicsStep, Until };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> predicate;
};

namespace detail {
/// Records the wait in the run and suspends the awaiting routine.
void suspendOn(RoutineRun& run, std::coroutine_handle<> leaf, Wait wait);
}  // namespace detail

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::suspendOn(*h.promise().run, h, std::move(wait));
  }
  void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine phase.
inline WaitAwaiter nextFrame() { return {Wait{Wait::Kind::NextFrame}}; }
/// Resumes once this many seconds of scaled time have passed (never in the same frame).
inline WaitAwaiter waitSeconds(float s) { return {Wait{Wait::Kind::ScaledSeconds, s}}; }
/// Resumes once this many real seconds have passed, also while the time scale is 0.
inline WaitAwaiter waitRealSeconds(float s) { return {Wait{Wait::Kind::RealSeconds, s}}; }
/// Resumes right after the next physics step.
inline WaitAwaiter afterPhysicsStep() { return {Wait{Wait::Kind::AfterPhysicsStep}}; }
/// Resumes in the first routine phase, from the next frame on, in which the predicate holds.
inline WaitAwaiter waitUntil(std::function<bool()> predicate) {
  return {Wait{Wait::Kind::Until, 0, std::move(predicate)}};
}

/// A handle to a started routine: it can tell whether the routine still runs, and stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : run_(std::move(run)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  bool operator==(const RoutineHandle& other) const { return !run_.owner_before(other.run_) && !other.run_.owner_before(run_); }

 private:
  friend class RoutineScheduler;
  std::weak_ptr<RoutineRun> run_;
};

}  // namespace engine
