#pragma once
// Internal to engine/physics: which collider pairs touch, step by step, and the enter, stay and
// exit events that follow from comparing one step with the last. Pairs are keyed by the two
// colliders' registration numbers, so events come out in the same order on every run.

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

struct PairKey {
  std::uint64_t a = 0, b = 0;  // a < b
  auto operator<=>(const PairKey&) const = default;
};

/// One touching pair found after a step, seen from `a`: normals point from b towards a, and the
/// relative velocity is a's minus b's.
struct FoundPair {
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  std::vector<ContactPoint> points;
  glm::vec3 relativeVelocity{0};
};

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

struct ContactEvent {
  ContactPhase phase;
  PairKey key;
  Ref<Collider> a, b;
  bool trigger = false;
  const FoundPair* found = nullptr;  // null for exits
  // An exit goes only to the sides that heard the enter.
  bool toA = true, toB = true;
};

class ContactTracker {
 public:
  /// This step's touching pairs against the last step's: exits for pairs gone, enters for new
  /// ones, stays for the rest, all in key order. A pair whose kind changed (a collider became a
  /// trigger) exits as one kind and enters as the other.
  std::vector<ContactEvent> update(const std::map<PairKey, FoundPair>& found);
  /// Forgets the collider's pairs; returns exits for the sides that heard their enter.
  std::vector<ContactEvent> removeAll(std::uint64_t seq);
  /// Marks a pair's enter as delivered to side a (or b); false when the pair is gone meanwhile.
  bool announce(const PairKey& key, bool sideA);
  /// True when the pair is current and both sides have heard its enter.
  bool announced(const PairKey& key) const;
  std::size_t size() const { return pairs_.size(); }

 private:
  struct Pair {
    Ref<Collider> a, b;
    bool trigger = false;
    bool heardA = false, heardB = false;
  };
  std::map<PairKey, Pair> pairs_;
};

}  // namespace engine::detail
