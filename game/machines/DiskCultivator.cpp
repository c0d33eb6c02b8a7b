/*
 * One flag, isTask, drives the implement: Task flips it, and the trail objects, the animation and
 * the ploughing of touched tiles all take their state from it. Start-up puts Task into the hitch's
 * work delegate, so whoever calls that delegate flips the same flag as a direct call.
 */
#include "game/machines/DiskCultivator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "game/machines/WorkEffects.h"
#include "game/machines/kr_Cultivator.h"

namespace {

constexpr float kHookOnAfterStart = 2;

const CallTable<DiskCultivator>& callTable() {
  static const CallTable<DiskCultivator> table = [] {
    CallTable<DiskCultivator> t;
    t.add("AnimationPlay", &DiskCultivator::AnimationPlay).addCollider("Receiver2", &DiskCultivator::Receiver2);
    return t;
  }();
  return table;
}

}  // namespace

void DiskCultivator::onStart() {
  TaskDelgate.set(*this, [this] { return Task(); });
  invoke("ActiveCollider", kHookOnAfterStart, [this] { ActiveCollider(); });
  for (const auto& trail : Skiders) ShowWhileWorking(trail, false);
}

bool DiskCultivator::Task() {
  // Flipped before anything else, because AnimationPlay, when invoked from AnimationAction below,
  // reads the flag and has to see the new state.
  isTask = !isTask;
  for (const auto& trail : Skiders) ShowWhileWorking(trail, isTask);
  InvokeCalls(AnimationAction, "DiskCultivator.AnimationAction");
  return isTask;
}

void DiskCultivator::AnimationPlay() {
  if (engine::Animator* anim = getComponent<engine::Animator>()) anim->setBool(kr_Cultivator::kIsTask, isTask);
}

// Contacts are passed on while idle too, with the flag telling PloughTile whether work is running.
void DiskCultivator::Receiver2(engine::Collider& col) { kr_Cultivator::PloughTile(col, isTask); }

void DiskCultivator::describe(engine::Fields& f) {
  IJointAble::describe(f);
  f("Skiders", Skiders);
  f("AnimationAction", AnimationAction);
}

bool DiskCultivator::Call(std::string_view operation, const CallArgs& args) {
  // This class's own operations are tried first, and the hitch's are asked only when that call
  // gives false. HasCall looks in the same order.
  return callTable().call(*this, operation, args) || IJointAble::Call(operation, args);
}

bool DiskCultivator::HasCall(std::string_view operation) const {
  return callTable().has(operation) || IJointAble::HasCall(operation);
}
