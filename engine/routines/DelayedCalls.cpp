/*
 * Keeps named callbacks for components in one flat list and fires the ones whose time has come.
 * Adding stamps an entry with the clock, the frame and a growing order number; cancelling only
 * marks it. Running picks and sorts the due entries, calls them, and erases dead ones at the very
 * end, so callbacks may add or cancel while it works.
 */
#include "engine/routines/DelayedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void DelayedCalls::add(const Component& owner, std::string name, float seconds, float interval,
                       std::function<void()> fn) {
  // A negative delay counts as zero. The stored frame number keeps even a zero delay from firing
  // in the frame that added it.
  calls_.push_back({&owner, owner.life(), std::move(name), time_.time() + std::max(0.f, seconds), interval,
                    time_.frameCount(), nextOrder_++, std::move(fn)});
}

bool DelayedCalls::pending(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && Lives::live(c.ownerLife) && c.owner == &owner && (name.empty() || c.name == name);
  });
}

void DelayedCalls::cancel(const Component& owner, std::string_view name) {
  for (Call& c : calls_) {
    if (c.owner == &owner && (name.empty() || c.name == name)) c.cancelled = true;
  }
}

void DelayedCalls::run() {
  const double now = time_.time();
  const std::int64_t frame = time_.frameCount();
  std::vector<std::size_t> dueIndices;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (!c.cancelled && Lives::live(c.ownerLife) && c.frame < frame && c.due <= now) dueIndices.push_back(i);
  }
  std::sort(dueIndices.begin(), dueIndices.end(), [&](std::size_t a, std::size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
  });
  // Record which calls to run by order number: a call may add or cancel others while it runs.
  std::vector<std::uint64_t> orders;
  for (std::size_t i : dueIndices) orders.push_back(calls_[i].order);
  for (std::uint64_t order : orders) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled || !Lives::live(it->ownerLife)) continue;
    // Work on a copy: the callback may call add(), and a reallocation of calls_ would destroy the
    // stored function while it runs. For the same reason the entry is updated first and not
    // touched afterwards.
    std::function<void()> fn = it->fn;
    if (it->interval > 0) {
      // Advances from the old due time, not from now, so lateness does not add up: due 1.0 with
      // interval 0.5, run at 1.2, is next due at 1.5.
      it->due += it->interval;
      it->frame = frame;
    } else {
      it->cancelled = true;
    }
    if (fn) fn();
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !Lives::live(c.ownerLife); });
}

}  // namespace engine
