#pragma once
// Calls scheduled by name on a component, due after a span of scaled time.

#include "engine/core/Life.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Time;

class DelayedCalls {
 public:
  explicit DelayedCalls(const Time& time) : time_(time) {}

  /// interval ≤ 0 means once.
  void add(const Component& owner, std::string name, float seconds, float interval, std::function<void()> fn);
  /// An empty name matches every call of the owner.
  bool pending(const Component& owner, std::string_view name) const;
  void cancel(const Component& owner, std::string_view name);
  /// Runs the calls that are due, in the order they fell due; drops those whose owner is gone.
  void run();

 private:
  struct Call {
    const Component* owner;
    Life ownerLife;
    std::string name;
    double due;
    float interval;
    std::int64_t frame;
    std::uint64_t order;
    std::function<void()> fn;
    bool cancelled = false;
  };
  const Time& time_;
  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
