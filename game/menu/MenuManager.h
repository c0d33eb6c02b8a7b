#pragma once
// The menu scene's controller: the main panel, settings with the music and sound switches, the
// quit dialog, the way into the store and the level selection, weather and day or night with
// their advert unlocks, the publisher's pages, and the load of the gameplay scene. The vehicle
// store (StoreManagerAdvance) sits on the same object; the level selection on its own panel.
//
// The hand-over to the gameplay scene: the weather in the class-level WeatherType, which is not
// stored (a new run of the game starts sunny) and survives the scene change; day or night in the
// stored "DayAndNight" (1 day, 2 night). Every menu visit resets both to sunny and day; the
// unlocks stay. The menu creates "isLevelSelection" (0) and resets "DayAndNight" when it is
// created, "isLevelSelection" being read (and a 1 consumed) at its start.
//
// The way into a game, as the scene's buttons chain it: main panel, Play, the store (choose,
// buy and colour a vehicle), the level selection, the weather dialog (sunny, or rain and snow
// once unlocked), the day or night dialog (day, or night once unlocked), the loading panel and
// the gameplay scene. A locked choice is covered by its lock overlay, whose button asks for the
// rewarded advert that unlocks it. The weather and day or night dialogs open over the level
// selection, which stays shown beneath them.
//
// The back action (Escape, Android's back button) opens the quit dialog from the main panel,
// returns to the main panel from the quit dialog or the settings, and otherwise closes the
// store's message.
//
// The audio controller must be in the scene, so its switches exist before the start shows them.
// Buttons reach the operations below by name (SceneButton, ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Picture.h"
#include "game/common/AsyncOperation.h"
#include "game/gameplay/SceneCall.h"
#include "game/menu/WeatherType.h"
#include "game/persistence/StoredKeys.h"

#include <array>
#include <vector>

namespace engine {
class Image;
class Object;
}  // namespace engine

class StoreManagerAdvance;

class MenuManager : public engine::Component, public ICallTarget {
 public:
  /// The menu controller, set when it is created.
  static inline engine::Ref<MenuManager> instance;
  /// The weather of the next game; not stored, so a new run of the game starts sunny.
  static inline ::WeatherType WeatherType = ::WeatherType::Sunny;

  // Settings, configured in the scene.
  engine::Ref<engine::Object> MenuPanel;
  engine::Ref<engine::Object> SettingPanel;
  engine::Ref<engine::Object> LevelSelectionPanel;
  engine::Ref<engine::Object> QuitPanel;
  engine::Ref<engine::Object> LoadingPanel;
  engine::Ref<engine::Object> StorePanel;
  engine::Ref<engine::Object> WeatherPanel;
  engine::Ref<engine::Object> ColorSelectPanel;
  /// Switched on its own, never by PanelActivity.
  engine::Ref<engine::Object> DayAndNightPanel;
  /// The store's 3D display, shown only with the store.
  engine::Ref<engine::Object> StoreElements;
  engine::Ref<engine::Image> Musicbtn;
  engine::Ref<engine::Image> Soundbtn;
  /// Music on, music off, sound on, sound off.
  std::array<engine::Picture, 4> MusicSoundOnOff;
  /// Over the rain button (0) and the snow button (1); overlay i is hidden by "WeatherLock" + i.
  std::vector<engine::Ref<engine::Object>> weatherLocks;
  engine::Ref<engine::Object> nightLock;

  // State.
  /// The gameplay scene's load, once asked for.
  AsyncOperation asyncLoader;

  // Panels.
  void ShowMenu();
  void OnClickSetting();
  void OnclickPlay();
  void OnclickStore();
  /// The store's display as `isTrue`; showing it also closes the store's message and advert offer.
  void ShowStore(bool isTrue);
  void ShowLevelSelection();
  void ShowQuit();
  void OnClickYES();
  void OnClickNO();
  void OnClickShare();
  void OnClickMoreGames();
  void StartLoading();
  /// Sets, in this order, the main, level selection, settings, quit, loading, store, weather and
  /// colour panels active as the flags say; the day or night panel is left as it is.
  void PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit, bool isLoading, bool isStore,
                     bool weather, bool colorpanel);

  // Music and sound.
  void OnClickMusic();
  void OnClickSound();
  /// Stores the switch, shows its picture and passes it to the audio controller.
  void SetMusicAudioButton(bool isMusic);
  void SetSoundAudioButton(bool isSound);
  /// Shows the stored switches.
  void CheckAudioBackup();

  // Weather, day or night, and the load of the game.
  void WeatherPanelFn();
  void RainBtn();
  void SnowBtn();
  void SunnyBtn();
  void BackWeather();
  void DayAndNightFn();
  void DayBtn();
  void NightBtn();
  void DayAndNightBack();
  void LoadGamePlay();
  void loadlevelMain();

  // Advert unlocks and the publisher's pages.
  void RainLock();
  void SnowLock();
  void NightLock();
  void RainLockBack();
  void SnowLockBack();
  void NightLockBack();
  void MoreGameBtn();
  void YinSi();
  void Emaile();

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  void describe(engine::Fields& f) override;

 private:
  StoreManagerAdvance* store() const;
  void playClick();
  void requestInterstitial();
  void chooseWeather(::WeatherType weather);
  void storeDayAndNight(int value);
  /// Hides a lock overlay and stores its unlock.
  void unlock(const engine::Ref<engine::Object>& overlay, const IntKey& key);
  void setButtonPicture(const engine::Ref<engine::Image>& button, std::size_t picture);
};
