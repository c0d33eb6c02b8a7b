#include "game/gameplay/TutorialSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "game/common/Notification.h"
#include "game/gameplay/GameManager.h"
#include "game/machines/FixedAttach.h"
#include "game/machines/IJointAble.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

#include <glm/geometric.hpp>

#include <array>

namespace {

// One stage of the guide: a wait, its note (with the action that moves on, or plain), a wait.
struct StageStep {
  float before;
  int entry;
  bool action;
  float after;
};
constexpr std::array<StageStep, 8> kStages{{
    {1, 0, true, 0},
    {2, 1, true, 0},
    {5, 2, true, 0},
    {3, 3, true, 0},
    {1, 4, false, 0},
    {0, 10, false, 1},
    {5, 11, false, 0},
    {0, 12, false, 1},
}};

// Implements of either hitch that stand unhitched within `reach` of `at`.
template <class Implement>
bool unhitchedNear(engine::World& world, const glm::vec3& at, float reach) {
  for (const Implement* implement : world.findAll<Implement>()) {
    if (!implement->isAttached && glm::distance(implement->transform().position(), at) <= reach) return true;
  }
  return false;
}

}  // namespace

void TutorialSystem::describe(engine::Fields& f) {
  f("_name", _name);
  f("AllText", AllText);
}

void TutorialSystem::onCreate() { instance.reset(this); }

void TutorialSystem::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void TutorialSystem::onStart() {
  invokeRepeating("LookForImplement", kNearLookInterval, kNearLookInterval, [this] { LookForImplement(); });
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  if (!settings->hasKey(_name)) {
    Stage = 1;
    Start_Corrotine();
  }
  SaveStage();
}

void TutorialSystem::Start_Corrotine() {
  stopRoutine(guide_);
  guide_ = startRoutine(GameTotuorial());
}

void TutorialSystem::stageIncrement() {
  Stage += 1;
  Start_Corrotine();
}

void TutorialSystem::SaveStage() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  DataHandler::dataName = _name;
  DataHandler::Save(*settings, Stage);
}

engine::Routine TutorialSystem::GameTotuorial() {
  if (Stage < 1 || Stage > static_cast<int>(kStages.size())) co_return;
  const StageStep& step = kStages[static_cast<std::size_t>(Stage - 1)];
  if (step.before > 0) co_await engine::waitSeconds(step.before);
  if (step.action) {
    noteWithAction(step.entry);
  } else {
    note(step.entry);
  }
  if (step.after > 0) co_await engine::waitSeconds(step.after);
}

void TutorialSystem::Attachment(int _attachmentID) {
  switch (_attachmentID) {
    case kNearImplement: note(5); break;
    case kHitched:
      note(6);
      // Restarting on the stage it had would run that stage again, and its note would cover this
      // one; stage 7's note comes 5 s after the hint instead.
      Stage = 7;
      Start_Corrotine();
      break;
    case kTaskButton: note(7); break;
    case kTileWorked: note(8); break;
    case kPieceLost: note(9); break;
    default: break;
  }
}

void TutorialSystem::Hint(int id) {
  if (id < 1 || id > kPieceLost || raised_[static_cast<std::size_t>(id)]) return;
  raised_[static_cast<std::size_t>(id)] = true;
  Attachment(id);
}

void TutorialSystem::Raise(int id) {
  if (TutorialSystem* tutorial = instance.get()) tutorial->Hint(id);
}

void TutorialSystem::LookForImplement() {
  if (raised_[kNearImplement]) {
    cancelInvoke("LookForImplement");
    return;
  }
  GameManager* gm = GameManager::instance.get();
  // A hint over the level's description would hide the task; it waits until the player drives.
  if (!gm || !gm->isGamePlay) return;
  engine::Object* driven = GameManager::DrivenVehicle();
  IMachineActions* machine = driven ? driven->getComponent<IMachineActions>() : nullptr;
  // Only a machine that can take an implement and has none hitched needs telling how.
  if (!machine || !machine->Deattaching().empty()) return;
  const glm::vec3 at = driven->transform().position();
  if (unhitchedNear<IJointAble>(world(), at, kNearDistance) || unhitchedNear<FixedAttach>(world(), at, kNearDistance)) {
    Hint(kNearImplement);
  }
}

const std::string* TutorialSystem::text(int i) const {
  if (i >= 0 && static_cast<std::size_t>(i) < AllText.size()) return &AllText[static_cast<std::size_t>(i)];
  engine::logWarning("{}: TutorialSystem has no text {} (AllText has {})", object().path(), i, AllText.size());
  return nullptr;
}

void TutorialSystem::note(int i) {
  if (const std::string* t = text(i)) Notification::Note(*t);
}

void TutorialSystem::noteWithAction(int i) {
  if (const std::string* t = text(i)) Notification::Note(*t, *this, [this] { stageIncrement(); });
}
