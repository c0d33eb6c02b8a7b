/*
 * Offers a tractor's horn, burns its fuel each frame and toggles its implement lift. onStart finds
 * the animator and vehicle that the other methods use, and scene content reaches the lift by name
 * through the call table.
 */
#include "game/machines/TractorController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Fields.h"
#include "game/input/BurnFuel.h"

namespace {

const CallTable<TractorController>& callTable() {
  // Built on the first call and then shared by all tractors, since it holds member pointers and no
  // instance.
  static const CallTable<TractorController> table = [] {
    CallTable<TractorController> t;
    t.add("LiftingCultivator", &TractorController::LiftingCultivator);
    return t;
  }();
  return table;
}

}  // namespace

void TractorController::onStart() {
  animController.reset(getComponent<engine::Animator>());
  controller.reset(getComponent<IVehicleInput>());
  horndelagete.set(*this, [this] {
    if (engine::AudioSource* horn = Horn.get()) horn->play();
  });
}

void TractorController::onUpdate() { BurnFuel(fuelDelegate, controller.get()); }

void TractorController::LiftingCultivator() {
  // The flag flips even without an animator, so the lift state does not depend on one.
  isLift = !isLift;
  if (engine::Animator* anim = animController.get()) anim->setBool(kLiftUp, isLift);
}

void TractorController::describe(engine::Fields& f) { f("Horn", Horn); }

bool TractorController::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool TractorController::HasCall(std::string_view operation) const { return callTable().has(operation); }
