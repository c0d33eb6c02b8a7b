#include "game/gameplay/TutorialSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "game/common/Notification.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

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
      // The guide's next note follows the hint instead of covering it at once: restarting on the
      // stage it had would show that stage's note in the same moment.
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
