/*
 * Carries a spawned copy of the blades and moves after a target. Task reaches SwapCopy with this
 * object's own Blades and temp, while named calls find Task through a table built on first use.
 */
#include "game/machines/Cultivator.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

namespace {

const CallTable<Cultivator>& callTable() {
  static const CallTable<Cultivator> table = [] {
    CallTable<Cultivator> t;
    t.addBool("Task", &Cultivator::Task);
    return t;
  }();
  return table;
}

}  // namespace

void Cultivator::SwapCopy(engine::Component& owner, const engine::Ref<engine::Object>& source,
                          engine::Ref<engine::Object>& temp, bool isWorking) {
  // Switching off needs neither the source nor a child, so it is handled before both are looked
  // up. An empty temp is simply left alone.
  if (!isWorking) {
    if (engine::Object* old = temp.get()) owner.world().destroy(*old);
    return;
  }
  engine::Transform* under = owner.transform().child(0);
  const engine::Object* original = source.get();
  // Leaving here keeps temp as it was, so an earlier copy can still be removed by switching off.
  if (!under || !original) return;
  temp.reset(engine::instantiate(*original, under));
}

void Cultivator::Task(bool isWorking) { SwapCopy(*this, Blades, temp, isWorking); }

void Cultivator::onLateUpdate() {
  // Only the position follows; the rotation stays the object's own.
  if (engine::Object* followed = target.get()) transform().setPosition(followed->transform().position() + offset);
}

void Cultivator::describe(engine::Fields& f) {
  f("target", target);
  f("Blades", Blades);
  f("offset", offset);
  f("isAttached", isAttached);
}

bool Cultivator::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool Cultivator::HasCall(std::string_view operation) const { return callTable().has(operation); }
