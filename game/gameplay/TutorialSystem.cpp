#include "game/gameplay/TutorialSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "game/common/Notification.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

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
  switch (Stage) {
    case 1:
      co_await engine::waitSeconds(1);
      noteWithAction(0);
      break;
    case 2:
      co_await engine::waitSeconds(2);
      noteWithAction(1);
      break;
    case 3:
      co_await engine::waitSeconds(5);
      noteWithAction(2);
      break;
    case 4:
      co_await engine::waitSeconds(3);
      noteWithAction(3);
      break;
    case 5:
      co_await engine::waitSeconds(1);
      note(4);
      break;
    case 6:
      note(10);
      co_await engine::waitSeconds(1);
      break;
    case 7:
      co_await engine::waitSeconds(5);
      note(11);
      break;
    case 8:
      note(12);
      co_await engine::waitSeconds(1);
      break;
    default: break;
  }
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
