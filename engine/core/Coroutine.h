#pragma once
// <coroutine> for every toolchain the game builds with, and the one way routines hand control to
// each other.
//
// The web toolchain's standard library predates <coroutine> and ships the coroutine TS header, whose
// types are the same under std::experimental; they are named in std here so code writes std:: only.
//
// Handing control straight from one coroutine to another (await_suspend returning a handle) needs
// guaranteed tail calls, which wasm only has with its tail-call feature, and phone browsers lack it
// (iOS Safari before 18.2). There the hand-off is a nested resume() instead, and whoever hands off
// must keep that nesting from growing with the number of hand-offs (see Routine::Awaiter).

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

#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define FURROW_TAIL_CALL_HANDOFF 0
#else
#define FURROW_TAIL_CALL_HANDOFF 1
#endif

namespace engine {

#if FURROW_TAIL_CALL_HANDOFF
using HandOff = std::coroutine_handle<>;
/// Makes `next` the coroutine that runs when the current one suspends.
inline std::coroutine_handle<> handOff(std::coroutine_handle<> next) { return next; }
#else
using HandOff = void;
/// Runs `next` now; it comes back here when `next` suspends or ends.
inline void handOff(std::coroutine_handle<> next) { next.resume(); }
#endif

}  // namespace engine
