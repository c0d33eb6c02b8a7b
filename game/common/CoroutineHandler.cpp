/*
 * Runs delayed calls as routines on one shared component. Both DoDelay forms end in Delay, the
 * second after binding its callable to the target.
 */
#include "game/common/CoroutineHandler.h"

#include "game/common/Singleton.h"

CoroutineHandler& CoroutineHandler::instnace(engine::World& world) {
  return singleton_detail::find(world, s_instnace, "CoroutineHandler");
}

void CoroutineHandler::DoDelay(engine::World& world, float delay, CommonDelgate action) {
  instnace(world).startRoutine(Delay(delay, std::move(action)));
}

void CoroutineHandler::DoDelay(engine::Component& target, float delay, std::function<void()> action) {
  CommonDelgate bound;
  bound.join(target, std::move(action));
  DoDelay(target.world(), delay, std::move(bound));
}

engine::Routine CoroutineHandler::Delay(float delay, CommonDelgate action) {
  co_await engine::waitSeconds(delay);
  action();
}

void CoroutineHandler::onCreate() { singleton_detail::claim(*this, s_instnace); }

void CoroutineHandler::onDestroy() {
  // Only the instance held in the slot clears it; a destroyed duplicate must leave the surviving
  // one reachable.
  if (s_instnace.get() == this) s_instnace.reset();
}
