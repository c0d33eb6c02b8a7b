#pragma once
// Runs one level of the gameplay scene: reads the level chosen in the menu ("CurrentLevel"),
// spawns the level's vehicle at its start pose, walks the level's checkpoints with the one
// marker, runs the level timer, ends the level as completed (reward into "TotalCash", next level
// unlocked up to the last of the table, and never past 20) or failed, owns the scene's panels, applies the menu's weather and day or
// night, and offers the rewarded-advert speed boost. Other components reach it through
// `instance`, set when it is created.
//
// Scene start, before the first frame: time scale 1; the description panel (the game runs
// behind it, the timer does not); StartLevel; the task and detach buttons; weather; light.
// OK on the description panel starts the timer.
//
// Checkpoints: `incr` counts activations, so the current one is incr - 1. A tipping trailer
// (a collider with a kr_Kipper on its object or above) that enters the active marker passes the
// checkpoint one frame later if it is still inside; a pick-up checkpoint is passed by hitching
// instead (OnAttachment); a field checkpoint by the field manager calling NextCheckPoint.
// After the last one the camera orbits, and 2 seconds of game time later the reward is paid and
// the complete panel stops the game (time scale ZeroTime).
//
// The level played is the stored "CurrentLevel" clamped into the table (a store can hold any
// number; the menu stores only levels of the table), and everything at completion goes by the
// level played: the reward is 100 per its number, added to the cash without wrapping round, and
// the unlock follows it.
//
// Failures: the timer runs out, a "Vehicle" enters water, the trailer loses more than
// CountRequire pieces. Neither a failure after completion nor a second failure shows anything.
// The failed panel says which of the three it was (`failedReason` shows the scene's text for
// the cause), so a player knows what to do differently; a failure with no cause (a direct call)
// leaves the panel's own text.
//
// Machine buttons: the controller relays the detach, task, lift, seed-choice, horn, storage and
// control-switch buttons to the driven vehicle. It copies the vehicle's IMachineActions hooks at
// each refresh (scene start, a hitch, a detach, and the first frame after ActivePlayer names
// another vehicle) and shows every button of the machine-button table (kMachineButtons in
// GameManager.cpp: the detach, task, seed-choice, horn and storage buttons) exactly while the
// copy of its hook is set; the lift button while the vehicle is a tractor. A button of the table
// fires its hook copy through PressMachineButton, which clicks in every case. A new machine
// button is one row of the table, a button field and an operation that calls PressMachineButton.
// The AI button is the exception: the harvester arms its AI hook on driving onto a ripe field
// and the AI driver swaps it at every start and stop, none of which refreshes the copies, so the
// button reads the vehicle's own hook, every frame to show itself and at each press to fire it.
//
// Saving: SaveDataDelegate is fired when the game is paused, when the level ends (completed or
// failed) and when the controller goes (a scene change or the end of the run), so the savers
// joined to it write their state at the moments a player may stop playing. An app that tears
// down its world at quit calls OnApplicationQuit first, while every saver still exists.
//
// Buttons of the scene reach the operations below by name (SceneButton, ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TemplateRef.h"
#include "engine/routines/Routine.h"
#include "game/common/AsyncOperation.h"
#include "game/gameplay/CheckPoint.h"
#include "game/gameplay/LevelProperty.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/Delegates.h"
#include "game/input/IMachineActions.h"
#include "game/input/IVehicleInput.h"
#include "game/menu/WeatherType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Collider;
class Image;
class Settings;
class Text;
}  // namespace engine

class FieldsManager;
class FinishPoint;
class kr_Kipper;
class kr_VehicleCamera;
class TractorController;

class GameManager : public engine::Component, public ICallTarget {
 public:
  using LevelProperty = ::LevelProperty;
  using CheckPoint = ::CheckPoint;

  /// The last scene load this controller started.
  using AsyncOperation = ::AsyncOperation;

  /// The controller of the loaded gameplay scene.
  static inline engine::Ref<GameManager> instance;

  // Settings, configured in the scene.
  engine::Ref<engine::Object> GamePlayPanel;
  engine::Ref<engine::Object> PausePanel;
  engine::Ref<engine::Object> levelDescriptionPanel;
  engine::Ref<engine::Object> levelCompletePanel;
  engine::Ref<engine::Object> levelFailedPanel;
  engine::Ref<engine::Object> loadingPanel;
  engine::Ref<engine::Object> BackGroundPanel;
  /// The message panel of Notification::Note; not switched here.
  engine::Ref<engine::Object> Notificationpanel;
  /// Cash display.
  engine::Ref<engine::Text> TotalCash;
  /// Its first child carries the fill image; the first text below it shows the description.
  engine::Ref<engine::Object> progressbar;
  engine::Ref<engine::Text> TimerText;
  engine::Ref<kr_VehicleCamera> vehicleCamera;
  engine::Ref<engine::Object> Rainparticle;
  engine::Ref<engine::Object> Snowparticle;
  /// Carries the scene's main light.
  engine::Ref<engine::Object> DayAndNightSel;
  /// The checkpoint marker template (it carries a FinishPoint component).
  engine::TemplateRef FinishPoint;
  /// The vehicles and trailers a level can spawn.
  std::vector<engine::TemplateRef> vehciles;
  std::vector<LevelProperty> levelProperties;
  engine::Ref<FieldsManager> fieldManager;
  /// The time scale while a panel stops the game.
  float ZeroTime = 0;
  /// The detach and task buttons, shown while the driven machine offers the matching hook.
  engine::Ref<engine::Button> DetachingButton;
  engine::Ref<engine::Button> taskButton;
  /// The implement-lift button, shown while the driven vehicle is a tractor.
  engine::Ref<engine::Button> liftButton;
  /// The seed-choice button, shown while the driven machine offers a seed selector.
  engine::Ref<engine::Button> seedButton;
  /// The horn button, shown while the driven machine offers a horn.
  engine::Ref<engine::Button> hornButton;
  /// The storage button (the grain-tank gauge), shown while the driven machine offers its
  /// storage display.
  engine::Ref<engine::Button> storageButton;
  /// The AI button, shown while the driven vehicle's AI hook is armed.
  engine::Ref<engine::Button> aiButton;
  /// The alternative sets of driving controls; the first is the active one at scene start.
  std::vector<engine::Ref<engine::Object>> Controls;
  /// The failed panel's text that says what went wrong, and what it says for each cause; an
  /// empty text leaves the panel as it is.
  engine::Ref<engine::Text> failedReason;
  std::string timeOutText;
  std::string waterText;
  std::string spillText;

  // State of the run.
  bool isGamePlay = false;
  bool isPause = false;
  bool isLevelDescription = false;
  bool isLevelComplete = false;
  int level = 0;
  LevelProperty leveldata;
  float levelTime = 0;
  int incr = 0;
  engine::Ref<engine::Object> finishPoint;
  engine::Ref<engine::Object> extraVehile;
  engine::Ref<kr_Kipper> kipper;
  bool isFinish = false;
  /// True from construction until the first checkpoint, so the marker ignores arrivals until then.
  bool isFinshPoint = true;
  int matCounter = 0;
  int num = 0;
  engine::Ref<IVehicleInput> ActivePlayer;
  AsyncOperation ALLOperation;
  /// Index into Controls of the active set.
  int switchControlCounter = 0;

  // The machine hooks of the driven vehicle, copied at each refresh (CheckDelegateValues).
  engine::Ref<IMachineActions> Actions;
  CommonDelgate AttachmentDelegate;
  CommonDelgate AIControllerDelegate;
  CommonDelgate fuelDelegate;
  CommonDelgate hornDelegate;
  boolReturnDelatage taskCheckDelegate;
  CommonDelgate seedChangerDelegate;
  CommonDelgate storageAmountDelegate;
  /// Joined by components that can save their state; fired at pause, level end and teardown.
  CommonDelgate SaveDataDelegate;
  /// Set by the mini-map when it zooms in; nothing fires it.
  CommonDelgate BackDelegate;

  /// The fill image on the progress bar's first child, looked up on first use and then kept.
  engine::Image* barhandle();

  // Panels and time.
  void showGameplay();
  void ShowLevelDescription();
  void showLoading();
  void showPause();
  void ShowPausePanel();
  void OnClickPause();
  void OnClickResume();
  void OnClickOK();
  void OnClickHome();
  void OnClickNext();
  void OnClickRestart();
  void LoadLevelAsync(const std::string& sceneName);
  void watchVideo();
  void TimeScale(float value);
  void SetActivePanel(bool isgamply, bool ispause, bool islevelDescription, bool islevelcomplete, bool islevelfailed,
                      bool isloading, bool iswatchvideo);

  // The level.
  void StartLevel();
  void NextCheckPoint();
  void OnAttachment();
  void ExtraFunctions(int levelIndex);
  engine::Routine TimerCoco(float delay);
  void showlevelComplete();
  void CompleteLevelWithAds();
  void CompleteLevel();
  void showLevelFailed();
  void ShowLevelFaild();
  void MaterialCounter();
  void WaterTriggerEnter(engine::Collider& collider);
  void FinishPointTriggerEnter(engine::Collider& collider);
  void FinishPointTriggerStay(engine::Collider& collider);
  void FinishPointTriggerExit(engine::Collider& collider);
  engine::Routine FinishPointWork();

  // HUD.
  void UpdateProgressbar(float amount);
  void updateCash();

  // The scene's look and the speed boost.
  void WeatherSelectFn(WeatherType weather);
  void DayAndNight();
  void DoubleSpeed();
  void DoubleSpeedBack();

  // The machine buttons.
  void CheckDelegateValues();
  /// Both refresh every machine button (RefreshMachineButtons); the scene start and the
  /// implements call them by these names.
  void checkDetachingStatus();
  void checktaskStatus();
  /// Copies the driven vehicle's hooks and shows each machine button exactly while its hook is.
  void RefreshMachineButtons();
  /// Fires `hook` when it is set, and clicks in every case: the press of a machine button.
  void PressMachineButton(const CommonDelgate& hook);
  /// The object of the vehicle the player drives in the loaded gameplay scene, or null.
  static engine::Object* DrivenVehicle();
  /// Detach button: the tractor's detach hook; on other vehicles only the click.
  void AttachmentMachine();
  /// Task button: the work toggle of the machine or of its implement.
  void StartStopMachine();
  /// Lift button: raises or lowers the driven tractor's implement lift.
  void LiftingCultivator();
  /// Seed-choice button: the hitched seeder's next crop.
  void ChangeSeed();
  /// Horn button: sounds the driven machine's horn.
  void PlayHorn();
  /// Storage button: the driven machine's storage display.
  void ShowStorage();
  /// AI button: starts or stops the driven vehicle's AI driver, whichever its hook holds now.
  void AIMachine();
  /// Control-switch button: the next set of Controls, wrapping to the first.
  void SwitchControl();
  /// Vehicle button: the player drives the nearest other drivable vehicle of the scene, with the
  /// camera, the driving axes and the direction arrow; the one left behind is parked.
  void SwitchVehicle();

  /// Fires SaveDataDelegate; for the app to call before it tears the world down at quit.
  void OnApplicationQuit();

  /// The number of levels in the level table of the GameManager in a scene file's text (its
  /// first GameManager), or nothing when the file has none: for the command line, which checks a
  /// level before any scene is loaded.
  static std::optional<int> LevelCountOf(const engine::Json& sceneFile);

  /// The running level's checkpoints: the table's own list, so flags changed during the run
  /// (a pick-up passed) last for the rest of the scene.
  std::vector<CheckPoint>* CheckPoints();
  /// True while the level timer runs.
  bool timerRunning() const { return static_cast<bool>(timer_); }

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  void describe(engine::Fields& f) override;

 private:
  engine::Settings* settings() const;
  void saveData();
  /// Makes the first set of Controls the active one and switches the others off.
  void resetControls();
  void requestInterstitial();
  void playClick();
  bool isTrailerCollider(engine::Collider& collider) const;
  /// Spawns vehciles[index] at `pose` (or where the template puts it); null when it cannot.
  engine::Object* spawnVehicle(int index, engine::Object* pose);
  ::FinishPoint* marker() const;
  static void setActive(const engine::Ref<engine::Object>& object, bool active);
  static void showButton(const engine::Ref<engine::Button>& button, bool shown);
  /// The driven vehicle's component of type T; null without a vehicle or the component.
  template <class T>
  T* drivenComponent() const;
  /// The driven vehicle's tractor controller; null when the vehicle is no tractor.
  TractorController* drivenTractor() const;
  /// The driven vehicle's own AI hook; null when it has no machine hooks.
  CommonDelgate* drivenAIHook() const;
  static engine::Text* textOfFirstChild(const engine::Ref<engine::Object>& panel);
  /// ShowLevelFaild with the failed panel telling `reason` (null: the panel's own text).
  void failWith(const std::string* reason);

  engine::Ref<engine::Image> _barhandle;
  /// The vehicle whose hooks were copied last.
  engine::Ref<IVehicleInput> copiedFrom_;
  engine::RoutineHandle timer_;
  bool quitSaved_ = false;
};
