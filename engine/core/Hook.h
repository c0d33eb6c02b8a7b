#pragma once
// A list of callables, each optionally bound to a target whose destruction silences it. Unset
// means empty; joining appends; invoking runs the live entries in order and returns the last result.

#include "engine/core/Trackable.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  Hook() = default;

  /// Appends a callable that lives as long as `target`.
  void join(const Trackable& target, Function fn) { entries_.push_back({std::move(fn), target.life()}); }
  /// Appends a callable bound to nothing; it stays until the hook is cleared.
  void join(Function fn) { entries_.push_back({std::move(fn), Life{}}); }
  /// Appends every entry of another hook, in its order.
  void join(const Hook& other) { entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end()); }
  Hook& operator+=(const Hook& other) {
    join(other);
    return *this;
  }

  /// Replaces everything with one callable bound to `target`.
  void set(const Trackable& target, Function fn) {
    clear();
    join(target, std::move(fn));
  }
  void clear() { entries_.clear(); }
  /// Removes every callable bound to `target`.
  void leave(const Trackable& target) {
    std::erase_if(entries_, [&](const Entry& e) { return e.life == target.life(); });
  }

  /// True when no callable would run: never set, cleared, or every target destroyed.
  bool empty() const {
    for (const Entry& e : entries_) {
      if (e.live()) return false;
    }
    return true;
  }
  explicit operator bool() const { return !empty(); }

  /// Runs the live callables in order. Returns the last one's result, or R{} when none ran.
  R operator()(Args... args) const {
    // A callable may change this hook while it runs (join, clear); run over a snapshot.
    std::vector<Entry> snapshot = entries_;
    if constexpr (std::is_void_v<R>) {
      for (const Entry& e : snapshot) {
        if (e.live()) e.fn(args...);
      }
    } else {
      R result{};
      for (const Entry& e : snapshot) {
        if (e.live()) result = e.fn(args...);
      }
      return result;
    }
  }

 private:
  struct Entry {
    Function fn;
    Life life;  // the empty Life: not bound to a target
    bool live() const { return fn && (life == Life{} || Lives::live(life)); }
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
