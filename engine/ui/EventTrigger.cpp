#include "engine/ui/EventTrigger.h"

namespace engine {

EventTrigger::Callback& EventTrigger::add(PointerEventType type) {
  entries.push_back({type, {}});
  return entries.back().callback;
}

bool EventTrigger::handles(PointerEventType type) const {
  for (const Entry& e : entries) {
    if (e.type == type) return true;
  }
  return false;
}

void EventTrigger::run(PointerEventType type, PointerEvent& e) {
  // A callback may append entries; walk by index and leave the new ones for the next event.
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count && !e.used; ++i) {
    if (entries[i].type != type) continue;
    const Callback callback = entries[i].callback;
    callback(e);
  }
}

}  // namespace engine
