#pragma once
// <coroutine> for every toolchain the game builds with, and the one way routines hand control to
// each other.
//
// The web toolchain's standard library predates <coroutine> and ships the coroutine TS header, whose
// types are the same under std::experimental; they are named in std here so code writes std:: only.
//
// Handing control straight from one coroutine to another (await_suspend returning a handle) needs
// guaranteed tail calls, which wasm only has with its tail-call feature, and phone browsers lack it
// (iOS Safari before 18.2). There the hand-off is a nested resume() instead, so a hand-off must
// not happen once per step of a loop (see Routine::Awaiter, which keeps it to routines that waited).

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace engine {

#if defined(__wasm__) && !defined(__wasm_tail_call__)
using HandOff = void;
/// Runs `next` now; it comes back here when `next` suspends or ends.
inline void handOff(std::coroutine_handle<> next) { next.resume(); }
#else
using HandOff = std::coroutine_handle<>;
/// Makes `next` the coroutine that runs when the current one suspends.
inline std::coroutine_handle<> handOff(std::coroutine_handle<> next) { return next; }
#endif

}  // namespace engine
