/*
 * Runs one level from start to result. StartLevel picks the level, spawns the player's vehicle and
 * places the first checkpoint; each arrival or hitch then calls NextCheckPoint until the list is
 * used up and the level completes. The timer, lost cargo and water end in failWith instead, which
 * a completed level ignores. Panels, play state and the back key share the flags set by
 * SetActivePanel. The machine buttons follow hooks copied from the driven vehicle, so the copies
 * are refreshed whenever that vehicle or its implements change.
 */
#include "game/gameplay/GameManager.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cargo/kr_Kipper.h"
#include "game/common/Adverts.h"
#include "game/common/CoroutineHandler.h"
#include "game/common/Notification.h"
#include "game/fields/FieldsManager.h"
#include "game/gameplay/FinishPoint.h"
#include "game/input/DrivableVehicle.h"
#include "game/gameplay/TutorialSystem.h"
#include "game/machines/TractorController.h"
#include "game/menu/AudioController.h"
#include "game/menu/MenuManager.h"
#include "game/navigation/Arrow.h"
#include "game/navigation/DirectionalArrow.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "game/vehicles/kr_VehicleCamera.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLastLevel = 20;
constexpr float kCelebrationSeconds = 2;
constexpr const char* kMenuScene = "Menu";
constexpr const char* kGameplayScene = "Gameplay";
constexpr const char* kRewardText = "金币:   ";

// The light colours of day and night: warm sunlight (255, 231, 129), and none at all.
constexpr engine::Color kDayLight{1.0f, 0.90588236f, 0.5058824f, 1.0f};
constexpr engine::Color kNightLight{0, 0, 0, 1};

// What each level prepares once its vehicle and first checkpoint are in place, by table index.
enum class Prep { None, Harvested, Ploughed, Seeded, Grown, Trailer };
// The load and index fields matter for Prep::Trailer alone; the field kinds leave them at their
// defaults.
struct Preparation {
  Prep kind = Prep::None;
  kr_Kipper::typesEnum load = kr_Kipper::typesEnum::Scale;
  int index = 0;
};
Preparation trailer(kr_Kipper::typesEnum load, int index) { return {Prep::Trailer, load, index}; }
// Takes the zero-based level, so case 0 belongs to the level stored as number 1. An index without
// a case prepares nothing.
Preparation preparationOf(int levelIndex) {
  using T = kr_Kipper::typesEnum;
  switch (levelIndex) {
    case 0: return {Prep::Harvested};
    case 1: return trailer(T::Scale, 0);
    case 2: return trailer(T::Count, 4);
    case 3: return trailer(T::Count, 3);
    case 4: return trailer(T::Scale, 0);
    case 5: return {Prep::Ploughed};
    case 6: return trailer(T::Count, 3);
    case 7: return trailer(T::Count, 0);
    case 8: return trailer(T::Count, 2);
    case 9: return {Prep::Seeded};
    case 10: return {Prep::Grown};
    case 11: return trailer(T::Count, 1);
    case 12: return trailer(T::Count, 3);
    case 13: return trailer(T::Count, 4);
    case 14: return {Prep::Harvested};
    case 15: return trailer(T::Count, 0);
    case 16: return trailer(T::Count, 1);
    case 17: return {Prep::Seeded};
    case 18: return trailer(T::Count, 2);
    case 19: return {Prep::Grown};
    default: return {};
  }
}

// Maps operation names to methods for Call and HasCall. The add variant fixes what argument the
// operation takes: none, a text, a number or a collider. The names are matched as strings, so
// renaming one breaks the callers that use it.
const CallTable<GameManager>& callTable() {
  static const CallTable<GameManager> table = [] {
    CallTable<GameManager> t;
    t.add("showGameplay", &GameManager::showGameplay)
        .add("ShowLevelDescription", &GameManager::ShowLevelDescription)
        .add("showLoading", &GameManager::showLoading)
        .add("showPause", &GameManager::showPause)
        .add("ShowPausePanel", &GameManager::ShowPausePanel)
        .add("OnClickPause", &GameManager::OnClickPause)
        .add("OnClickResume", &GameManager::OnClickResume)
        .add("OnClickOK", &GameManager::OnClickOK)
        .add("OnClickHome", &GameManager::OnClickHome)
        .add("OnClickNext", &GameManager::OnClickNext)
        .add("OnClickRestart", &GameManager::OnClickRestart)
        .addText("LoadLevelAsync", &GameManager::LoadLevelAsync)
        .add("watchVideo", &GameManager::watchVideo)
        .addNumber("TimeScale", &GameManager::TimeScale)
        .add("showLevelFailed", &GameManager::showLevelFailed)
        .add("NextCheckPoint", &GameManager::NextCheckPoint)
        .add("OnAttachment", &GameManager::OnAttachment)
        .add("MaterialCounter", &GameManager::MaterialCounter)
        .addCollider("WaterTriggerEnter", &GameManager::WaterTriggerEnter)
        .add("updateCash", &GameManager::updateCash)
        .add("DoubleSpeed", &GameManager::DoubleSpeed)
        .add("checkDetachingStatus", &GameManager::checkDetachingStatus)
        .add("checktaskStatus", &GameManager::checktaskStatus)
        .add("AttachmentMachine", &GameManager::AttachmentMachine)
        .add("StartStopMachine", &GameManager::StartStopMachine)
        .add("LiftingCultivator", &GameManager::LiftingCultivator)
        .add("ChangeSeed", &GameManager::ChangeSeed)
        .add("PlayHorn", &GameManager::PlayHorn)
        .add("ShowStorage", &GameManager::ShowStorage)
        .add("AIMachine", &GameManager::AIMachine)
        .add("SwitchControl", &GameManager::SwitchControl)
        .add("SwitchVehicle", &GameManager::SwitchVehicle);
    return t;
  }();
  return table;
}

// The machine buttons that follow the driven machine's hooks: each is shown exactly while the
// copy of its hook is set.
struct MachineButton {
  engine::Ref<engine::Button> GameManager::*button;
  bool (*offered)(const GameManager&);
};
// Instantiated once per hook member, which gives the table below a plain function pointer for each
// row.
template <auto Hook>
bool offers(const GameManager& gm) {
  return !(gm.*Hook).empty();
}
// The AI and lift buttons are not rows here: onUpdate shows the first from the live hook, and
// RefreshMachineButtons shows the second when a tractor is driven.
constexpr MachineButton kMachineButtons[] = {
    {&GameManager::DetachingButton, offers<&GameManager::AttachmentDelegate>},
    {&GameManager::taskButton, offers<&GameManager::taskCheckDelegate>},
    {&GameManager::seedButton, offers<&GameManager::seedChangerDelegate>},
    {&GameManager::hornButton, offers<&GameManager::hornDelegate>},
    {&GameManager::storageButton, offers<&GameManager::storageAmountDelegate>},
};

}  // namespace

engine::Settings* GameManager::settings() const { return Store::of(world()); }

void GameManager::requestInterstitial() { Adverts::Interstitial(world()); }

void GameManager::playClick() { AudioController::PlayClick(world()); }

// An unset or vanished object is skipped, so callers can pass optional panels without a check.
void GameManager::setActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.get()) o->setActive(active);
}

// Goes by position: the Text must sit on the panel's first child, otherwise the result is null.
engine::Text* GameManager::textOfFirstChild(const engine::Ref<engine::Object>& panel) {
  engine::Object* p = panel.get();
  engine::Transform* first = p ? p->transform().child(0) : nullptr;
  return first ? first->object().getComponent<engine::Text>() : nullptr;
}

// Looked up on first use and cached. An empty cache, also after the image has gone, triggers a new
// lookup.
engine::Image* GameManager::barhandle() {
  if (!_barhandle) {
    engine::Object* bar = progressbar.get();
    engine::Transform* first = bar ? bar->transform().child(0) : nullptr;
    if (first) _barhandle.reset(first->object().getComponent<engine::Image>());
  }
  return _barhandle.get();
}

// Returns the list inside the level table itself, not the copy in `leveldata`. Null when `level`
// does not index the table.
std::vector<GameManager::CheckPoint>* GameManager::CheckPoints() {
  if (level < 0 || static_cast<std::size_t>(level) >= levelProperties.size()) return nullptr;
  return &levelProperties[static_cast<std::size_t>(level)].CheckPoints;
}

::FinishPoint* GameManager::marker() const {
  // The class is written with a leading :: because the member named FinishPoint hides it inside
  // GameManager.
  engine::Object* m = finishPoint.get();
  return m ? m->getComponent<::FinishPoint>() : nullptr;
}

// The single place where the panels and the three state flags change together. It leaves the time
// scale alone, so callers that pause or resume set that themselves.
void GameManager::SetActivePanel(bool isgamply, bool ispause, bool islevelDescription, bool islevelcomplete,
                                 bool islevelfailed, bool isloading, bool /*iswatchvideo*/) {
  setActive(GamePlayPanel, isgamply);
  setActive(PausePanel, ispause);
  setActive(levelDescriptionPanel, islevelDescription);
  setActive(levelCompletePanel, islevelcomplete);
  setActive(levelFailedPanel, islevelfailed);
  setActive(loadingPanel, isloading);
  isGamePlay = isgamply;
  isPause = ispause;
  isLevelDescription = islevelDescription;
  // The background stands behind every state except play and the level description.
  setActive(BackGroundPanel, !isgamply && !islevelDescription);
}

void GameManager::TimeScale(float value) { world().time().setTimeScale(value); }

void GameManager::showGameplay() {
  SetActivePanel(true, false, false, false, false, false, false);
  TimeScale(1);
}

void GameManager::ShowLevelDescription() { SetActivePanel(false, false, true, false, false, false, false); }

void GameManager::showLoading() { SetActivePanel(false, false, false, false, false, true, false); }

void GameManager::showPause() {
  SetActivePanel(false, true, false, false, false, false, false);
  TimeScale(ZeroTime);
  // Pausing also saves, so progress is stored before the player can leave from the pause panel.
  saveData();
}

void GameManager::ShowPausePanel() { showPause(); }

void GameManager::OnClickPause() {
  requestInterstitial();
  showPause();
  playClick();
}

void GameManager::OnClickResume() {
  requestInterstitial();
  showGameplay();
  playClick();
}

void GameManager::OnClickOK() {
  requestInterstitial();
  playClick();
  // One level timer per run: showing the description again and pressing OK once more must not
  // start a second countdown that fails the level early, nor hand out a fresh one.
  if (!timer_) timer_ = startRoutine(TimerCoco(levelTime));
  showGameplay();
}

void GameManager::OnClickHome() {
  requestInterstitial();
  playClick();
  LoadLevelAsync(kMenuScene);
}

void GameManager::OnClickNext() {
  requestInterstitial();
  // Set before the load starts, so the value is already stored when the menu scene comes up.
  if (engine::Settings* s = settings()) StoredKeys::isLevelSelection().set(*s, 1);
  LoadLevelAsync(kMenuScene);
}

void GameManager::OnClickRestart() {
  requestInterstitial();
  playClick();
  LoadLevelAsync(kGameplayScene);
}

void GameManager::LoadLevelAsync(const std::string& sceneName) {
  // When no operation comes back, ALLOperation keeps its previous value.
  if (auto op = AsyncOperation::LoadSceneAsync(world(), sceneName, object().path())) ALLOperation = *op;
}

void GameManager::watchVideo() {
  SetActivePanel(false, false, false, false, false, false, false);
  TimeScale(ZeroTime);
}

void GameManager::onCreate() {
  // Published at creation rather than at start, so DrivenVehicle can find the manager before
  // onStart has run.
  instance.reset(this);
  Notification::SetPanel(Notificationpanel.get());
}

void GameManager::onDestroy() {
  // OnApplicationQuit has already saved when the flag is set; this avoids running the save hook a
  // second time during teardown.
  if (!quitSaved_) saveData();
  // Another manager may have taken the slot since; it is cleared only while it still points here.
  if (instance.get() == this) instance.reset();
}

void GameManager::saveData() {
  if (SaveDataDelegate) SaveDataDelegate();
}

void GameManager::OnApplicationQuit() {
  saveData();
  quitSaved_ = true;
}

// The order matters: StartLevel sets ActivePlayer, and the two status checks after it read the
// hooks of that vehicle. With a description panel the level waits behind it, and without one play
// begins at once.
void GameManager::onStart() {
  // Again here for a controller put together in code, whose panel is set after its creation.
  if (Notificationpanel) Notification::SetPanel(Notificationpanel.get());
  TimeScale(1);
  if (levelDescriptionPanel) {
    SetActivePanel(false, false, true, false, false, false, false);
  } else {
    showGameplay();
  }
  resetControls();
  StartLevel();
  checktaskStatus();
  checkDetachingStatus();
  // The vehicle just spawned fills some hooks in its own start-up, which runs after this one
  // (the tractor's horn): forgetting whose hooks were copied refreshes the buttons again on the
  // first frame.
  copiedFrom_.reset();
  WeatherSelectFn(MenuManager::WeatherType);
  DayAndNight();
  // The cash display shows the stored cash from the start, not the scene's placeholder.
  updateCash();
}

void GameManager::onUpdate() {
  // A change of vehicle is a refresh point like a hitch: the buttons follow the vehicle driven now.
  if (ActivePlayer.get() != copiedFrom_.get()) RefreshMachineButtons();
  // Read from the machine every frame instead of from a copy, so the button follows the hook as
  // soon as it is filled or cleared.
  const CommonDelgate* ai = drivenAIHook();
  showButton(aiButton, ai && !ai->empty());
  engine::Input* input = world().subsystem<engine::Input>();
  if (!input || !input->backPressed()) return;
  // The complete, failed and loading states leave all three flags false, so the back key does
  // nothing there.
  if (isGamePlay) {
    ShowPausePanel();
  } else if (isPause || isLevelDescription) {
    showGameplay();
  }
}

// Returns null, with an error logged, for an index outside the table or an empty entry. A null
// pose leaves the new object where its template puts it.
engine::Object* GameManager::spawnVehicle(int index, engine::Object* pose) {
  if (index < 0 || static_cast<std::size_t>(index) >= vehciles.size() ||
      vehciles[static_cast<std::size_t>(index)].empty()) {
    engine::logError("{}: no vehicle template at index {} (vehciles has {})", object().path(), index,
                     vehciles.size());
    return nullptr;
  }
  engine::Object* made = engine::spawnTemplate(world(), vehciles[static_cast<std::size_t>(index)].name);
  if (made && pose) Notification::SetTransformValues(made->transform(), Notification::GetTransformValues(pose->transform()));
  return made;
}

void GameManager::StartLevel() {
  if (levelProperties.empty()) {
    engine::logError("{}: the level table is empty; no level to start", object().path());
    return;
  }
  engine::Settings* s = settings();
  const int stored = s ? StoredKeys::CurrentLevel().get(*s) : 0;
  const int last = static_cast<int>(levelProperties.size());
  // The menu stores only levels of the table; anything else (a fresh store, a table that lost
  // entries) plays the nearest one rather than reading past the table.
  if (stored < 1 || stored > last) {
    engine::logWarning("{}: stored CurrentLevel {} is not a level of the table (1..{}); playing level {}",
                       object().path(), stored, last, std::clamp(stored, 1, last));
  }
  // The stored number counts from 1 and the table from 0. With 20 levels, a stored 0 gives level
  // 0, a stored 7 gives level 6 and a stored 25 gives level 19.
  level = std::clamp(stored, 1, last) - 1;
  // A copy: later changes to the table do not reach it, which is why OnAttachment clears isPick in
  // both places.
  leveldata = levelProperties[static_cast<std::size_t>(level)];
  levelTime = static_cast<float>(leveldata.levelTime);

  if (engine::Text* text = textOfFirstChild(levelDescriptionPanel)) text->text = leveldata.LevelDiscription;
  if (engine::Object* bar = progressbar.get()) {
    if (auto* text = bar->getComponentInChildren<engine::Text>(true)) text->text = leveldata.LevelDiscription;
  }

  engine::Object* vehicle = spawnVehicle(leveldata.Player, nullptr);
  if (vehicle) {
    // Must be set before NextCheckPoint, which points this vehicle's arrow at the marker.
    ActivePlayer.reset(vehicle->getComponentInChildren<IVehicleInput>(true));
    if (IVehicleInput* player = ActivePlayer.get()) player->game_Object().setActive(true);
    if (kr_VehicleCamera* camera = vehicleCamera.get()) camera->changeTarget(&vehicle->transform());
    if (engine::Object* start = leveldata.startPostion.get()) {
      Notification::SetTransformValues(vehicle->transform(), Notification::GetTransformValues(start->transform()));
    }
  }
  // The first checkpoint may spawn the trailer and set `kipper`, which ExtraFunctions then loads,
  // so these two calls cannot change places.
  NextCheckPoint();
  ExtraFunctions(level);
}

// Makes the next checkpoint current, or completes the level when none is left. `incr` is the index
// of the checkpoint to place, so after this call the current one is incr - 1. With three
// checkpoints, three calls place them and the fourth completes the level; an empty list completes
// it on the first call.
void GameManager::NextCheckPoint() {
  std::vector<CheckPoint>* points = CheckPoints();
  const int count = points ? static_cast<int>(points->size()) : 0;
  if (incr >= count) {
    showlevelComplete();
    return;
  }
  const CheckPoint& point = (*points)[static_cast<std::size_t>(incr)];
  engine::Object* pose = point.Point.get();

  // The marker is spawned once and then moved from checkpoint to checkpoint.
  if (!finishPoint && !FinishPoint.empty()) {
    finishPoint.reset(engine::spawnTemplate(world(), FinishPoint.name, &transform()));
  }
  if (engine::Object* m = finishPoint.get()) {
    if (pose) Notification::SetTransformValues(m->transform(), Notification::GetTransformValues(pose->transform()));
    // The callbacks hold a reference rather than a bare pointer, so a trigger event that comes
    // after the manager is gone does nothing.
    engine::Ref<GameManager> self(this);
    Notification::SetEvents(
        marker(), [self](engine::Collider& c) { if (self) self->FinishPointTriggerEnter(c); },
        [self](engine::Collider& c) { if (self) self->FinishPointTriggerStay(c); },
        [self](engine::Collider& c) { if (self) self->FinishPointTriggerExit(c); });
    DirectionalArrow::SetTarget(world(), &m->transform(), true);
    // A checkpoint passed by hitching can hide the marker, while the arrows still point to its
    // place.
    m->setActive(point.isfinishPointActive);
    if (IVehicleInput* player = ActivePlayer.get()) {
      if (Arrow* arrow = player->game_Object().getComponentInChildren<Arrow>(true)) arrow->SetTarget(&m->transform());
    }
  }

  if (point.VehicleID != 0) {
    if (engine::Object* extra = spawnVehicle(point.VehicleID, pose)) {
      extraVehile.reset(extra);
      if (kr_Kipper* trailer = extra->getComponentInChildren<kr_Kipper>(true)) {
        kipper.reset(trailer);
        // Each count reported by the trailer goes to MaterialCounter, which can fail the level.
        trailer->CounterAction.set(*this, [this] { MaterialCounter(); });
      }
    }
  }
  incr += 1;
  // Opens the marker for the next arrival, which FinishPointTriggerEnter refuses while this flag
  // is set.
  isFinshPoint = false;
}

// Advances the level when the current checkpoint waits for a hitch. The tutorial hears of every
// hitch, including those that advance nothing.
void GameManager::OnAttachment() {
  TutorialSystem::Raise(TutorialSystem::kHitched);
  std::vector<CheckPoint>* points = CheckPoints();
  // Before the first checkpoint `incr` is 0, and incr - 1 would be no valid index.
  if (incr < 1 || !points || static_cast<std::size_t>(incr) > points->size()) return;
  CheckPoint& current = (*points)[static_cast<std::size_t>(incr - 1)];
  if (!current.isPick) return;
  // Cleared before moving on, so the flag cannot let the same checkpoint be passed twice.
  current.isPick = false;
  if (static_cast<std::size_t>(incr - 1) < leveldata.CheckPoints.size()) {
    leveldata.CheckPoints[static_cast<std::size_t>(incr - 1)].isPick = false;
  }
  NextCheckPoint();
}

void GameManager::ExtraFunctions(int levelIndex) {
  const Preparation prep = preparationOf(levelIndex);
  FieldsManager* fields = fieldManager.get();
  switch (prep.kind) {
    case Prep::None: return;
    case Prep::Trailer:
      // Without a trailer from the first checkpoint there is nothing to load, and the level starts
      // without this step.
      if (kr_Kipper* trailer = kipper.get()) trailer->SetMaterial(prep.load, prep.index, true);
      return;
    case Prep::Harvested:
      if (fields) fields->FullyHarvertedField();
      return;
    case Prep::Ploughed:
      if (fields) fields->FullyPloughField();
      return;
    case Prep::Seeded:
      if (fields) fields->FullySeededField();
      return;
    case Prep::Grown:
      if (fields) fields->FullyGrownField();
      return;
  }
}

// Counts down in steps of one second and then fails the level. The text shows the time left after
// the current step: a delay of 90 starts at "01 : 29" and reaches "00 : 00" one step before the
// failure. A delay of zero fails at once.
engine::Routine GameManager::TimerCoco(float delay) {
  for (int i = 0; static_cast<float>(i) < delay; ++i) {
    const float remaining = delay - static_cast<float>(i + 1);
    const int minutes = static_cast<int>(remaining / 60.0f);
    const int seconds = static_cast<int>(std::fmod(remaining, 60.0f));
    if (engine::Text* text = TimerText.get()) text->text = fmt::format("{:02d} : {:02d}", minutes, seconds);
    co_await engine::waitSeconds(1);
  }
  failWith(&timeOutText);
}

void GameManager::showlevelComplete() {
  // Set before the celebration, so a timer or a spill that ends during those two seconds cannot
  // turn the win into a failure.
  isLevelComplete = true;
  if (kr_VehicleCamera* camera = vehicleCamera.get()) camera->RotateCam();
  if (AudioController* audio = AudioController::instance(world())) audio->PlayCelebarationClick();
  CoroutineHandler::DoDelay(*this, kCelebrationSeconds, [this] { CompleteLevelWithAds(); });
}

void GameManager::CompleteLevelWithAds() { CompleteLevel(); }

// Pays the reward, unlocks the next level and saves.
void GameManager::CompleteLevel() {
  requestInterstitial();
  // An open panel means the reward was already paid; returning here keeps a second call from
  // paying it again.
  if (engine::Object* panel = levelCompletePanel.get(); panel && panel->activeSelf()) return;
  engine::Settings* s = settings();
  // The level played, not the stored number it came from: StartLevel clamped that into the table.
  const int played = levelProperties.empty() ? 0 : level + 1;
  // Level 7 pays 700. An empty table gives 0 for `played` and so no reward.
  const int reward = played * 100;
  if (engine::Text* text = textOfFirstChild(levelCompletePanel)) text->text = kRewardText + std::to_string(reward);
  if (s) StoredKeys::TotalCash().add(*s, reward);
  SetActivePanel(false, false, false, true, false, false, false);
  if (s) {
    const int unlocked = StoredKeys::UnlockLevel().get(*s);
    const int last = std::min(kLastLevel, static_cast<int>(levelProperties.size()));
    // Never past the last level there is, even from a stored value that is already beyond it.
    if (played == unlocked && unlocked < last) StoredKeys::UnlockLevel().set(*s, unlocked + 1);
  }
  // Comes after the reward was added, since it shows the stored total.
  updateCash();
  TimeScale(ZeroTime);
  saveData();
}

void GameManager::showLevelFailed() { ShowLevelFaild(); }

void GameManager::ShowLevelFaild() { failWith(nullptr); }

// The shared end of every failure. It does nothing when the failed panel is already open or the
// level is complete. A null or empty reason leaves the reason text as it stands.
void GameManager::failWith(const std::string* reason) {
  requestInterstitial();
  if (engine::Object* panel = levelFailedPanel.get(); panel && panel->activeSelf()) return;
  if (isLevelComplete) return;
  if (engine::Text* text = failedReason.get(); text && reason && !reason->empty()) text->text = *reason;
  SetActivePanel(false, false, false, false, true, false, false);
  TimeScale(ZeroTime);
  saveData();
}

void GameManager::MaterialCounter() {
  TutorialSystem::Raise(TutorialSystem::kPieceLost);
  matCounter += 1;
  // CountRequire is the number of losses still allowed: with 3, the fourth lost piece fails the
  // level.
  if (matCounter > leveldata.CountRequire) failWith(&spillText);
}

void GameManager::WaterTriggerEnter(engine::Collider& collider) {
  if (collider.object().compareTag("Vehicle")) failWith(&waterText);
}

// Looks upward from the collider, so any part of the trailer counts and a tractor's own collider
// does not.
bool GameManager::isTrailerCollider(engine::Collider& collider) const {
  return collider.getComponentInParent<kr_Kipper>() != nullptr;
}

void GameManager::FinishPointTriggerEnter(engine::Collider& collider) {
  if (!isTrailerCollider(collider)) return;
  isFinish = true;
  std::vector<CheckPoint>* points = CheckPoints();
  // Read from the live table, where OnAttachment clears the flag. Driving into the marker does not
  // pass a checkpoint that waits for a hitch.
  const bool pick = points && incr >= 1 && static_cast<std::size_t>(incr) <= points->size() &&
                    (*points)[static_cast<std::size_t>(incr - 1)].isPick;
  if (isFinshPoint || pick) return;
  // Set before the routine starts: a trailer with several colliders enters several times, and the
  // later entries must not start a second routine.
  isFinshPoint = true;
  startRoutine(FinishPointWork());
}

void GameManager::FinishPointTriggerStay(engine::Collider& collider) {
  // Only the trailer says whether the trailer is inside: the tractor pulling it stands in the
  // marker too, and its stays must not cancel an arrival that is being confirmed.
  if (isTrailerCollider(collider)) isFinish = true;
}

void GameManager::FinishPointTriggerExit(engine::Collider& collider) {
  if (isTrailerCollider(collider)) isFinish = false;
}

// Confirms an arrival after a wait instead of inside the trigger event. An exit that comes before
// the routine resumes clears isFinish and cancels the arrival.
engine::Routine GameManager::FinishPointWork() {
  co_await engine::waitSeconds(0);
  if (isFinish && isFinshPoint) NextCheckPoint();
  isFinshPoint = false;
}

// Amounts outside 0 to 1 are clamped, so 1.4 shows a full bar.
void GameManager::UpdateProgressbar(float amount) {
  if (engine::Image* fill = barhandle()) fill->fillAmount = engine::clamp01(amount);
}

void GameManager::updateCash() {
  engine::Text* text = TotalCash.get();
  engine::Settings* s = settings();
  if (text && s) text->text = std::to_string(StoredKeys::TotalCash().get(*s));
}

void GameManager::WeatherSelectFn(WeatherType weather) {
  switch (weather) {
    case WeatherType::Snow:
      setActive(Rainparticle, false);
      setActive(Snowparticle, true);
      break;
    case WeatherType::Rain:
      setActive(Rainparticle, true);
      setActive(Snowparticle, false);
      break;
    // Leaves both particle objects as the scene has them.
    case WeatherType::Sunny: break;
  }
}

void GameManager::DayAndNight() {
  engine::Settings* s = settings();
  engine::Object* sel = DayAndNightSel.get();
  engine::Light* light = sel ? sel->getComponent<engine::Light>() : nullptr;
  if (!s || !light) return;
  // A stored 2 means night and 1 means day; any other value keeps the colour the scene gave the
  // light.
  switch (StoredKeys::DayAndNight().get(*s)) {
    case 2: light->colour = kNightLight; break;
    case 1: light->colour = kDayLight; break;
    default: break;
  }
}

void GameManager::DoubleSpeed() {
  Adverts::Rewarded(*this, AdRewardKind::DoubleSpeed, [this] { DoubleSpeedBack(); });
}

void GameManager::DoubleSpeedBack() {
  // The first reward doubles both limits of the current vehicle. Later ones are just counted, so
  // the speeds do not grow to four times and beyond.
  if (num == 0) {
    if (vehicle::Vehicle* v = vehicle::Vehicle::current.get()) {
      v->maxForwardSpeed *= 2;
      v->maxReverseSpeed *= 2;
    }
  }
  num += 1;
}

// Copies the driven machine's hooks into the manager. The copies do not follow later changes on
// the machine, so this has to run again after a hitch, a release or a change of vehicle.
void GameManager::CheckDelegateValues() {
  IVehicleInput* player = ActivePlayer.get();
  // Recorded even when there is no player or no machine, so onUpdate sees no difference and does
  // not refresh again on every frame.
  copiedFrom_.reset(player);
  IMachineActions* machine = player ? player->game_Object().getComponent<IMachineActions>() : nullptr;
  Actions.reset(machine);
  if (!machine) {
    // Without a machine the old copies must go, or the buttons would still call into the vehicle
    // driven before.
    AIControllerDelegate.clear();
    AttachmentDelegate.clear();
    fuelDelegate.clear();
    hornDelegate.clear();
    taskCheckDelegate.clear();
    seedChangerDelegate.clear();
    storageAmountDelegate.clear();
    return;
  }
  AIControllerDelegate = machine->AIDelegate();
  AttachmentDelegate = machine->Deattaching();
  fuelDelegate = machine->FuelDelegate();
  hornDelegate = machine->HornDelegate();
  taskCheckDelegate = machine->TaskCheckDelegate();
  seedChangerDelegate = machine->SeedChangerDelegate();
  storageAmountDelegate = machine->StorageAmountDelegate();
}

// Searches the driven vehicle's own object, not its children. Null when nothing is driven or the
// component is absent.
template <class T>
T* GameManager::drivenComponent() const {
  IVehicleInput* player = ActivePlayer.get();
  return player ? player->game_Object().getComponent<T>() : nullptr;
}

TractorController* GameManager::drivenTractor() const { return drivenComponent<TractorController>(); }

CommonDelgate* GameManager::drivenAIHook() const {
  IMachineActions* machine = drivenComponent<IMachineActions>();
  return machine ? &machine->AIDelegate() : nullptr;
}

void GameManager::showButton(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.get()) b->object().setActive(shown);
}

void GameManager::RefreshMachineButtons() {
  // The copies come first, because the table's tests below read them and not the machine.
  CheckDelegateValues();
  for (const MachineButton& row : kMachineButtons) showButton(this->*row.button, row.offered(*this));
  showButton(liftButton, drivenTractor() != nullptr);
}

void GameManager::checkDetachingStatus() { RefreshMachineButtons(); }

void GameManager::checktaskStatus() {
  RefreshMachineButtons();
  // The tutorial step is raised only when there is a task to start and a button to press for it.
  if (!taskCheckDelegate.empty() && taskButton) TutorialSystem::Raise(TutorialSystem::kTaskButton);
}

void GameManager::PressMachineButton(const CommonDelgate& hook) {
  if (hook) hook();
  playClick();
}

// Static, for callers such as FuelGauge that hold no manager. Null without a manager or a driven
// vehicle.
engine::Object* GameManager::DrivenVehicle() {
  GameManager* gm = instance.get();
  IVehicleInput* player = gm ? gm->ActivePlayer.get() : nullptr;
  return player ? &player->game_Object() : nullptr;
}

void GameManager::AttachmentMachine() {
  TractorController* tractor = drivenTractor();
  // Calls the tractor's own hook instead of the copy, which serves the button's visibility.
  if (tractor && tractor->deattaching) tractor->deattaching();
  playClick();
}

void GameManager::StartStopMachine() {
  if (taskCheckDelegate) taskCheckDelegate();
  playClick();
}

void GameManager::LiftingCultivator() {
  if (TractorController* tractor = drivenTractor()) tractor->LiftingCultivator();
  playClick();
}

void GameManager::ChangeSeed() { PressMachineButton(seedChangerDelegate); }

void GameManager::PlayHorn() { PressMachineButton(hornDelegate); }

void GameManager::ShowStorage() { PressMachineButton(storageAmountDelegate); }

void GameManager::AIMachine() {
  if (const CommonDelgate* ai = drivenAIHook()) (*ai)();
  playClick();
}

// Shows the first control layout and hides the others. The counter must name the layout that is
// shown, because SwitchControl hides the one it points to.
void GameManager::resetControls() {
  switchControlCounter = 0;
  for (std::size_t i = 0; i < Controls.size(); ++i) setActive(Controls[i], i == 0);
}

void GameManager::SwitchControl() {
  requestInterstitial();
  const int count = static_cast<int>(Controls.size());
  if (count > 0) {
    // A counter that no longer indexes the list (the list was edited) starts over from the first.
    if (switchControlCounter < 0 || switchControlCounter >= count) switchControlCounter = 0;
    setActive(Controls[static_cast<std::size_t>(switchControlCounter)], false);
    // Wraps round: with three layouts, 2 is followed by 0.
    switchControlCounter = (switchControlCounter + 1) % count;
    setActive(Controls[static_cast<std::size_t>(switchControlCounter)], true);
  }
  playClick();
}

// Hands control to the nearest other drivable vehicle. ActivePlayer changes here, and onUpdate
// notices that on its next run and refreshes the machine buttons.
void GameManager::SwitchVehicle() {
  playClick();
  IVehicleInput* driven = ActivePlayer.get();
  if (!driven) return;
  const glm::vec3 here = driven->game_Object().transform().position();
  DrivableVehicle* nearest = nullptr;
  float best = 0;
  for (DrivableVehicle* other : world().findAll<DrivableVehicle>()) {
    if (other == driven) continue;
    const float d = glm::length(other->object().transform().position() - here);
    // `best` has no meaning until a first vehicle is found, hence the null test. At equal
    // distances the one found first stays.
    if (!nearest || d < best) {
      nearest = other;
      best = d;
    }
  }
  auto* from = driven->game_Object().getComponent<vehicle::VehicleInputReader>();
  auto* to = nearest ? nearest->object().getComponent<vehicle::VehicleInputReader>() : nullptr;
  // Checked before anything is changed, so a missing partner or input reader leaves the current
  // vehicle fully in control.
  if (!from || !to) return;
  // The axes go with the player: the vehicle left behind reads none, so it rolls to a stop and
  // stays there, as the parked machines of the scene do.
  std::swap(from->steerAxis, to->steerAxis);
  std::swap(from->throttleAxis, to->throttleAxis);
  std::swap(from->handbrakeAxis, to->handbrakeAxis);
  ActivePlayer.reset(nearest);
  if (kr_VehicleCamera* camera = vehicleCamera.get()) camera->changeTarget(&nearest->object().transform());
  engine::Transform* goal = finishPoint ? &finishPoint->transform() : nullptr;
  // The arrow left behind loses its target and the new vehicle's arrow takes the marker, or none
  // if no marker exists yet.
  if (Arrow* arrow = driven->game_Object().getComponentInChildren<Arrow>(true)) arrow->SetTarget(nullptr);
  if (Arrow* arrow = nearest->object().getComponentInChildren<Arrow>(true)) arrow->SetTarget(goal);
}

// Counts the levels straight from scene JSON without creating the scene. No value means no
// GameManager was found; 0 means one was found but it has no level table.
std::optional<int> GameManager::LevelCountOf(const engine::Json& sceneFile) {
  std::vector<const engine::Json*> objects;
  auto addChildren = [&objects](const engine::Json& owner, const char* key) {
    if (!owner.is_object() || !owner.contains(key) || !owner[key].is_array()) return;
    for (const engine::Json& child : owner[key]) objects.push_back(&child);
  };
  addChildren(sceneFile, "objects");
  // Breadth first: the first GameManager found is the one nearest the root, as findFirst finds it.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const engine::Json& object = *objects[i];
    if (object.is_object() && object.contains("components") && object["components"].is_array()) {
      for (const engine::Json& component : object["components"]) {
        if (!component.is_object() || component.value("type", "") != "GameManager") continue;
        const engine::Json* table = nullptr;
        if (component.contains("fields") && component["fields"].is_object() && component["fields"].contains("levelProperties")) {
          table = &component["fields"]["levelProperties"];
        }
        // The table may be a plain array or an object that holds the array under "_list"; both
        // forms are counted.
        if (table && table->is_object() && table->contains("_list")) table = &(*table)["_list"];
        return table && table->is_array() ? static_cast<int>(table->size()) : 0;
      }
    }
    addChildren(object, "children");
  }
  return std::nullopt;
}

bool GameManager::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool GameManager::HasCall(std::string_view operation) const { return callTable().has(operation); }

// Lists the fields under the keys used to read them. LevelCountOf looks for "levelProperties" by
// that same key, so a rename has to be made in both places.
void GameManager::describe(engine::Fields& f) {
  f("GamePlayPanel", GamePlayPanel);
  f("PausePanel", PausePanel);
  f("levelDescriptionPanel", levelDescriptionPanel);
  f("levelCompletePanel", levelCompletePanel);
  f("levelFailedPanel", levelFailedPanel);
  f("loadingPanel", loadingPanel);
  f("BackGroundPanel", BackGroundPanel);
  f("Notificationpanel", Notificationpanel);
  f("TotalCash", TotalCash);
  f("progressbar", progressbar);
  f("TimerText", TimerText);
  f("vehicleCamera", vehicleCamera);
  f("Rainparticle", Rainparticle);
  f("Snowparticle", Snowparticle);
  f("DayAndNightSel", DayAndNightSel);
  f("FinishPoint", FinishPoint);
  f("vehciles", vehciles);
  f("levelProperties", levelProperties);
  f("fieldManager", fieldManager);
  f("ZeroTime", ZeroTime);
  f("DetachingButton", DetachingButton);
  f("taskButton", taskButton);
  f("liftButton", liftButton);
  f("seedButton", seedButton);
  f("hornButton", hornButton);
  f("storageButton", storageButton);
  f("aiButton", aiButton);
  f("Controls", Controls);
  f("failedReason", failedReason);
  f("timeOutText", timeOutText);
  f("waterText", waterText);
  f("spillText", spillText);
  f("switchControlCounter", switchControlCounter);
  f("matCounter", matCounter);
}
