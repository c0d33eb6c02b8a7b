#include "engine/core/Life.h"

#include <vector>

namespace engine {
namespace {

struct Table {
  std::vector<std::uint32_t> generations{~0u};
  std::vector<std::uint32_t> free;
};

Table& table() {
  // Deliberately never destroyed: trackables with static storage may end after main returns.
  static Table* t = new Table();
  return *t;
}

}  // namespace

Life Lives::acquire() {
  Table& t = table();
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(1);
    generations_ = t.generations.data();
  }
  return {slot, t.generations[slot]};
}

void Lives::release(Life life) {
  if (!live(life)) return;
  Table& t = table();
  std::uint32_t& g = t.generations[life.slot];
  // A slot whose generations are used up is retired rather than reused, so no stale Life can
  // ever read as live again.
  if (++g == ~0u) return;
  t.free.push_back(life.slot);
}

}  // namespace engine
