/*
 * Decides when the enable and disable hooks run, and forwards routines and delayed calls to the
 * world with this component as their owner. Forwarding goes through object_, so it must be set
 * first. runEnable and runDisable share enableHookRan_, which makes the two hooks alternate
 * however often they are called.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const Time& Component::time() const { return object_->world().time(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  setFlag(enabled_, enabled);
  if (!created_ || dying_ || !objectActive_ || !alive()) return;
  if (enabled) runEnable();
  else runDisable();
}

void Component::runEnable() {
  if (enableHookRan_ || dying_) return;
  // Set before the hook runs, so an onEnable that disables its own component gets its onDisable at
  // once.
  enableHookRan_ = true;
  if (!started_ && !startQueued_) world().queueStart(*this);
  onEnable();
}

void Component::runDisable() {
  if (!enableHookRan_) return;
  enableHookRan_ = false;
  onDisable();
}

RoutineHandle Component::startRoutine(Routine routine) { return world().routines().start(*this, std::move(routine)); }

void Component::stopRoutine(const RoutineHandle& handle) { world().routines().stop(handle); }

void Component::stopAllRoutines() { world().routines().stopAll(*this); }

void Component::invoke(std::string name, float seconds, std::function<void()> fn) {
  world().delayedCalls().add(*this, std::move(name), seconds, 0.f, std::move(fn));
}

void Component::invokeRepeating(std::string name, float seconds, float interval, std::function<void()> fn) {
  // Written as a negation so that NaN is refused along with zero and negatives.
  if (!(interval > 0)) {
    logError("repeating call '{}' needs a positive interval, got {}", name, interval);
    return;
  }
  world().delayedCalls().add(*this, std::move(name), seconds, interval, std::move(fn));
}

bool Component::isInvoking(std::string_view name) const { return world().delayedCalls().pending(*this, name); }

bool Component::isInvoking() const { return world().delayedCalls().pending(*this, {}); }

void Component::cancelInvoke(std::string_view name) {
  // The overload without a name passes an empty one to mean every call, so an empty name must not
  // get through here.
  if (name.empty()) return;
  world().delayedCalls().cancel(*this, name);
}

void Component::cancelInvoke() { world().delayedCalls().cancel(*this, {}); }

}  // namespace engine
