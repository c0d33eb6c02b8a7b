#pragma once
// Liveness of everything a weak reference can point at, as generational slots. A Life names a
// slot and the generation the slot had when it was handed out; it is live while the slot still
// holds that generation. Copying one copies two integers and checking one is an index and a
// compare, so references, hook entries and the world's stage lists cost no allocation.
//
// There is one table for the program rather than one per World: a reference may outlive the
// world its target lived in (class-level `instance` fields, tests that make many worlds), and
// some trackables belong to no world at all; either way it must still read as empty. The table
// is never freed, so a trackable that goes away during static destruction is still safe. Like the
// rest of the engine it belongs to the main thread.

#include <cstdint>

namespace engine {

struct Life {
  std::uint32_t slot = 0;  // 0: no slot, never live
  std::uint32_t generation = 0;
  bool operator==(const Life&) const = default;
};

class Lives {
 public:
  /// A fresh live slot.
  static Life acquire();
  /// Ends `life`; its slot is handed out again under a new generation. Ending one already
  /// ended does nothing.
  static void release(Life life);
  static bool live(Life life) { return generations_[life.slot] == life.generation; }

 private:
  // Slot 0 holds a generation no Life is given, so the empty Life is never live.
  static inline std::uint32_t initial_[1] = {~0u};
  static inline std::uint32_t* generations_ = initial_;
};

}  // namespace engine
