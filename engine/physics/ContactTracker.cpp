/*
 * Turns the touching pairs of successive steps into events by merging two sorted maps. `update`
 * replaces the stored pairs with the current ones; between two updates `announce` records which
 * sides had their enter delivered, and those marks decide what the next `update` or `removeAll`
 * emits.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider.h"

namespace engine::detail {

std::vector<ContactEvent> ContactTracker::update(const std::map<PairKey, FoundPair>& found) {
  std::vector<ContactEvent> events;
  std::map<PairKey, Pair> next;
  auto old = pairs_.begin();
  auto now = found.begin();
  auto exit = [&](const PairKey& key, const Pair& p) {
    if (p.heardA || p.heardB) events.push_back({ContactPhase::Exit, key, p.a, p.b, p.trigger, nullptr, p.heardA, p.heardB});
  };
  auto enter = [&](const PairKey& key, const FoundPair& f) {
    // The event points into `found`, so the caller must keep that map alive and unchanged until
    // the events are delivered.
    events.push_back({ContactPhase::Enter, key, f.a, f.b, f.trigger, &f});
    next.emplace(key, Pair{f.a, f.b, f.trigger});
  };
  // Both maps are in key order; walking them together keeps the events in key order too.
  while (old != pairs_.end() || now != found.end()) {
    if (now == found.end() || (old != pairs_.end() && old->first < now->first)) {
      exit(old->first, old->second);
      ++old;
    } else if (old == pairs_.end() || now->first < old->first) {
      enter(now->first, now->second);
      ++now;
    } else {
      // A pair that still touches starts over when its kind changed or a side has not heard the
      // enter. With only heardA set, side a gets an exit, then a new enter goes out with both
      // marks back at false.
      if (old->second.trigger != now->second.trigger || !old->second.heardA || !old->second.heardB) {
        exit(old->first, old->second);
        enter(now->first, now->second);
      } else {
        events.push_back({ContactPhase::Stay, now->first, old->second.a, old->second.b, old->second.trigger, &now->second});
        // Copying the old pair carries its marks over.
        next.emplace(now->first, old->second);
      }
      ++old;
      ++now;
    }
  }
  pairs_ = std::move(next);
  return events;
}

std::vector<ContactEvent> ContactTracker::removeAll(std::uint64_t seq) {
  std::vector<ContactEvent> events;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.a == seq || it->first.b == seq) {
      const Pair& p = it->second;
      if (p.heardA || p.heardB) events.push_back({ContactPhase::Exit, it->first, p.a, p.b, p.trigger, nullptr, p.heardA, p.heardB});
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  return events;
}

bool ContactTracker::announce(const PairKey& key, bool sideA) {
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return false;
  (sideA ? it->second.heardA : it->second.heardB) = true;
  return true;
}

bool ContactTracker::announced(const PairKey& key) const {
  auto it = pairs_.find(key);
  return it != pairs_.end() && it->second.heardA && it->second.heardB;
}

}  // namespace engine::detail
