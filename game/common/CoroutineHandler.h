#pragma once
// The game's persistent scheduler: routines that must outlive the component that asked for them
// (delayed calls above all) run on this one component, on an object named "CoroutineHandler"
// that is kept across scene loads. It follows the single-instance procedures of Singleton with
// its own slot: found or created on first use, and a second copy removes itself at creation.
//
//   CoroutineHandler::DoDelay(*this, 2.0f, [this] { Restart(); });
//
// Delays are scaled game time: they stand still while the time scale is 0 and run faster above
// 1; a delay of 0 still waits for the next frame. A call whose target is destroyed meanwhile is
// dropped. Delayed calls run in the routine phase of a frame, after the frame updates.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/input/Delegates.h"

#include <functional>

namespace engine {
class World;
}

class CoroutineHandler : public engine::Component {
 public:
  static inline engine::Ref<CoroutineHandler> s_instnace;

  /// The scheduler of `world`, found or created on first use.
  static CoroutineHandler& instnace(engine::World& world);

  /// Runs `action` once after `delay` seconds of scaled time, on the scheduler of `world`.
  /// Callables of `action` whose targets are gone by then are skipped.
  static void DoDelay(engine::World& world, float delay, CommonDelgate action);
  /// The same with one callable bound to `target`: nothing happens if `target` is destroyed first.
  static void DoDelay(engine::Component& target, float delay, std::function<void()> action);
  /// The routine DoDelay starts: wait `delay` scaled seconds, then invoke `action`.
  static engine::Routine Delay(float delay, CommonDelgate action);

  void onCreate() override;
  void onDestroy() override;
};
