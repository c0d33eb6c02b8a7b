/*
 * Work state lives in one flag, isTask: the toggle flips it and pushes it out to the trail
 * objects, the sound and the wired calls, while trigger entries only read it. The hitch reaches
 * the toggle through TaskDelegate. Scene wiring reaches AnimationPlay by name through the call
 * table, and a name the table does not handle goes on to FixedAttach.
 */
#include "game/machines/kr_Cultivator.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "game/fields/MainTile.h"
#include "game/machines/WorkEffects.h"

namespace {

constexpr float kSettleAfterStart = 2;

const CallTable<kr_Cultivator>& callTable() {
  static const CallTable<kr_Cultivator> table = [] {
    CallTable<kr_Cultivator> t;
    t.add("AnimationPlay", &kr_Cultivator::AnimationPlay);
    return t;
  }();
  return table;
}

}  // namespace

void kr_Cultivator::onStart() {
  TaskDelegate.set(*this, [this] { return Task(); });
  invoke("SetCollider", kSettleAfterStart, [this] { SetCollider(); });
  ShowWhileWorking(skider2, isTask);
  ShowWhileWorking(skider, isTask);
}

bool kr_Cultivator::Task() {
  // The flip comes first because everything below takes the new value, as does AnimationPlay when
  // AnimationAction is wired to it.
  isTask = !isTask;
  ShowWhileWorking(skider2, isTask);
  ShowWhileWorking(skider, isTask);
  InvokeCalls(AnimationAction, "kr_Cultivator.AnimationAction");
  PlayWhileWorking(ploughingSound, isTask);
  return isTask;
}

void kr_Cultivator::AnimationPlay() {
  if (engine::Animator* anim = getComponent<engine::Animator>()) anim->setBool(kIsTask, isTask);
}

void kr_Cultivator::PloughTile(const engine::Collider& col, bool working) {
  MainTile* tile = MainTile::OfPatch(col);
  if (tile && working && !tile->isPlough) tile->Ploughing();
}

// The work state is read at the moment of entry, so switching the task on while already over a
// tile does not plough that tile from here.
void kr_Cultivator::onTriggerEnter(engine::Collider& other) { PloughTile(other, isTask); }

void kr_Cultivator::describe(engine::Fields& f) {
  FixedAttach::describe(f);
  f("skider", skider);
  f("skider2", skider2);
  f("AnimationAction", AnimationAction);
  f("ploughingSound", ploughingSound);
}

bool kr_Cultivator::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args) || FixedAttach::Call(operation, args);
}

bool kr_Cultivator::HasCall(std::string_view operation) const {
  return callTable().has(operation) || FixedAttach::HasCall(operation);
}
