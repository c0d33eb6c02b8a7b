/*
 * Runs and checks the calls that a scene file attaches to an event. Both InvokeCalls forms pack
 * their contact into a CallArgs and share one loop, which adds each call's own argument and hands
 * it to the target by operation name. CheckCalls walks the same list without running anything.
 */
#include "game/gameplay/SceneCall.h"

#include "engine/core/Component.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cmath>

// Succeeds only if parsing stops exactly at the end of the text: "12" passes, "12x" and "inf" do
// not. On failure `out` keeps its old value.
bool readCallNumber(const std::string& text, float& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  float value = 0;
  auto [end, error] = engine::floatFromChars(first, last, value);
  if (error != std::errc() || end != last || !std::isfinite(value)) return false;
  out = value;
  return true;
}

namespace {

std::string targetName(const ICallTarget& target) {
  if (auto* c = dynamic_cast<const engine::Component*>(&target)) return c->object().path();
  return "?";
}

void invoke(const std::vector<PersistentCall>& calls, std::string_view where, const CallArgs& contact) {
  // A call may load a scene or destroy its own caller; the list is copied so it stays whole.
  const std::vector<PersistentCall> snapshot = calls;
  // Each target is looked up when its turn comes, not beforehand, so one destroyed by an earlier
  // call in the list is noticed here.
  for (const PersistentCall& call : snapshot) {
    ICallTarget* target = call.target.get();
    if (!target) {
      engine::logWarning("{}: the target of '{}' is gone; call skipped", where, call.operation);
      continue;
    }
    // The text comes from the configured call and the contact pointers from the event; the text in
    // `contact` is not used.
    if (!target->Call(call.operation, CallArgs{call.argument, contact.collider, contact.collision})) {
      engine::logError("{}: {} has no operation '{}' taking argument '{}'", where, targetName(*target), call.operation,
                       call.argument);
    }
  }
}

}  // namespace

void InvokeCalls(const std::vector<PersistentCall>& calls, std::string_view where, engine::Collider* collider) {
  invoke(calls, where, CallArgs{{}, collider, nullptr});
}

void InvokeCalls(const std::vector<PersistentCall>& calls, std::string_view where, const engine::Collision& collision) {
  invoke(calls, where, CallArgs{{}, nullptr, &collision});
}

// Checks targets and names only. An argument that does not fit its operation shows up when the
// call is invoked, as Call then returns false.
int CheckCalls(const std::vector<PersistentCall>& calls, std::string_view where) {
  int bad = 0;
  for (const PersistentCall& call : calls) {
    const ICallTarget* target = call.target.get();
    if (!target) {
      engine::logError("{}: call of '{}' has no target", where, call.operation);
      ++bad;
    } else if (!target->HasCall(call.operation)) {
      engine::logError("{}: {} has no operation '{}'", where, targetName(*target), call.operation);
      ++bad;
    }
  }
  return bad;
}
