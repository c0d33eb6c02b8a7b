#pragma once
// The first subsystem of every frame: takes the platform's events and hands each to whoever
// listens (input state, the UI, the recorder), and turns the platform's quit and background
// events into the app's reactions.

#include "engine/core/Subsystem.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/Platform.h"

#include <functional>
#include <vector>

namespace furrow {

class EventPump : public engine::Subsystem {
 public:
  using Listener = std::function<void(const engine::InputEvent&)>;

  explicit EventPump(engine::Platform& platform) : platform_(platform) {}
  /// Listeners hear every event in the order they were added.
  void listen(Listener listener) { listeners_.push_back(std::move(listener)); }
  /// Queues an event to be handed out with the next frame's, after the platform's own: the
  /// automation's touches and keys take the player's path.
  void inject(const engine::InputEvent& event) { injected_.push_back(event); }

  void readInput() override;

 private:
  engine::Platform& platform_;
  std::vector<Listener> listeners_;
  std::vector<engine::InputEvent> events_;
  std::vector<engine::InputEvent> injected_;
};

}  // namespace furrow
