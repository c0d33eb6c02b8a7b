/*
 * Exposes one named operation, task, that adds or removes a working copy of an object by handing
 * the job to Cultivator.
 */
#include "game/machines/jointCultivator.h"

#include "engine/reflect/Fields.h"
#include "game/machines/Cultivator.h"
#include "game/vehicles/kr_WheelCollider.h"

namespace {

const CallTable<jointCultivator>& callTable() {
  static const CallTable<jointCultivator> table = [] {
    CallTable<jointCultivator> t;
    t.addBool("task", &jointCultivator::task);
    return t;
  }();
  return table;
}

}  // namespace

// temp lives in this component so that the copy made by a true call can be found again by the
// later false call.
void jointCultivator::task(bool isWorking) { Cultivator::SwapCopy(*this, Skiter, temp, isWorking); }

void jointCultivator::describe(engine::Fields& f) {
  f("stand", stand);
  f("wheelColliders", wheelColliders);
  f("COM", COM);
  f("Skiter", Skiter);
}

bool jointCultivator::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool jointCultivator::HasCall(std::string_view operation) const { return callTable().has(operation); }
