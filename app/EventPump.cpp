/*
 * Merges the platform's events with the injected ones once per frame and gives each to every
 * listener.
 */
#include "app/EventPump.h"

namespace furrow {

void EventPump::readInput() {
  events_.clear();
  platform_.pollEvents(events_);
  events_.insert(events_.end(), injected_.begin(), injected_.end());
  // Emptied before any listener runs, so an event injected by a listener waits for the next call
  // and leaves the list being walked unchanged.
  injected_.clear();
  for (const engine::InputEvent& e : events_) {
    for (const Listener& l : listeners_) l(e);
  }
}

}  // namespace furrow
