/*
 * Puts an object at its recorded world pose when it starts and writes the current pose back on
 * demand. Both directions choose the record through the shared DataHandler::dataName, so each sets
 * it directly before its Get or Save.
 */
#include "game/persistence/SaveEntity.h"

#include "engine/core/Object.h"
#include "game/common/Notification.h"
#include "game/gameplay/GameManager.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

namespace {

const CallTable<SaveEntity>& callTable() {
  static const CallTable<SaveEntity> table = [] {
    CallTable<SaveEntity> t;
    t.add("SaveData", &SaveEntity::SaveData);
    return t;
  }();
  return table;
}

}  // namespace

void SaveEntity::onStart() {
  // Joined ahead of the store check, because SaveData looks the store up again on every call and
  // does not depend on what is found here.
  if (GameManager* gm = GameManager::instance.get()) gm->SaveDataDelegate.join(*this, [this] { SaveData(); });
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  DataHandler::dataName = ID;
  if (std::optional<TransfromObj> pose = DataHandler::Get<TransfromObj>(*settings)) {
    Notification::SetTransformValues(transform(), *pose);
  }
}

void SaveEntity::SaveData() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  const TransfromObj pose = Notification::GetTransformValues(transform());
  // Other savers assign this name too; a value left from one of them would send the pose to its
  // record.
  DataHandler::dataName = ID;
  DataHandler::Save(*settings, pose);
}

void SaveEntity::describe(engine::Fields& f) { f("ID", ID); }

bool SaveEntity::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool SaveEntity::HasCall(std::string_view operation) const { return callTable().has(operation); }
