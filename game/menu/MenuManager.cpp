/*
 * Runs the menu by switching panels: a button's operation arrives by name in Call, a shared table
 * finds the method, and PanelActivity sets eight panels at once so that one replaces another. The
 * day or night dialog and the store's display lie outside that set and are switched separately.
 * Audio switches are written to the store, then read back for the audio controller. The weather
 * choice waits in a static member while day or night goes to the store, and DayBtn or NightBtn
 * starts the gameplay load. Start applies the stored unlocks before it picks the first panel.
 */
#include "game/menu/MenuManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Image.h"
#include "game/common/Adverts.h"
#include "game/menu/AudioController.h"
#include "game/persistence/Store.h"
#include "game/store/StoreManagerAdvance.h"
#include "packages/adverts/AdService.h"

namespace {

constexpr const char* kGameplayScene = "Gameplay";
constexpr int kDay = 1;
constexpr int kNight = 2;

// An empty reference is passed over, so a panel left unset in the scene simply does not switch.
void setActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.get()) o->setActive(active);
}

bool shown(const engine::Ref<engine::Object>& object) { return object && object->activeSelf(); }

// Built once, on the first lookup, and shared by all instances. The strings are what buttons ask
// for, so a renamed method must keep its string here; addBool is for the operations that take a
// flag.
const CallTable<MenuManager>& callTable() {
  static const CallTable<MenuManager> table = [] {
    CallTable<MenuManager> t;
    t.add("ShowMenu", &MenuManager::ShowMenu)
        .add("OnClickSetting", &MenuManager::OnClickSetting)
        .add("OnclickPlay", &MenuManager::OnclickPlay)
        .add("OnclickStore", &MenuManager::OnclickStore)
        .addBool("ShowStore", &MenuManager::ShowStore)
        .add("ShowLevelSelection", &MenuManager::ShowLevelSelection)
        .add("ShowQuit", &MenuManager::ShowQuit)
        .add("OnClickYES", &MenuManager::OnClickYES)
        .add("OnClickNO", &MenuManager::OnClickNO)
        .add("OnClickShare", &MenuManager::OnClickShare)
        .add("OnClickMoreGames", &MenuManager::OnClickMoreGames)
        .add("StartLoading", &MenuManager::StartLoading)
        .add("OnClickMusic", &MenuManager::OnClickMusic)
        .add("OnClickSound", &MenuManager::OnClickSound)
        .addBool("SetMusicAudioButton", &MenuManager::SetMusicAudioButton)
        .addBool("SetSoundAudioButton", &MenuManager::SetSoundAudioButton)
        .add("CheckAudioBackup", &MenuManager::CheckAudioBackup)
        .add("WeatherPanelFn", &MenuManager::WeatherPanelFn)
        .add("RainBtn", &MenuManager::RainBtn)
        .add("SnowBtn", &MenuManager::SnowBtn)
        .add("SunnyBtn", &MenuManager::SunnyBtn)
        .add("BackWeather", &MenuManager::BackWeather)
        .add("DayAndNightFn", &MenuManager::DayAndNightFn)
        .add("DayBtn", &MenuManager::DayBtn)
        .add("NightBtn", &MenuManager::NightBtn)
        .add("DayAndNightBack", &MenuManager::DayAndNightBack)
        .add("LoadGamePlay", &MenuManager::LoadGamePlay)
        .add("loadlevelMain", &MenuManager::loadlevelMain)
        .add("RainLock", &MenuManager::RainLock)
        .add("SnowLock", &MenuManager::SnowLock)
        .add("NightLock", &MenuManager::NightLock)
        .add("RainLockBack", &MenuManager::RainLockBack)
        .add("SnowLockBack", &MenuManager::SnowLockBack)
        .add("NightLockBack", &MenuManager::NightLockBack)
        .add("MoreGameBtn", &MenuManager::MoreGameBtn)
        .add("YinSi", &MenuManager::YinSi)
        .add("Emaile", &MenuManager::Emaile);
    return t;
  }();
  return table;
}

}  // namespace

// Looked up at each use and null when the object has no such component, so callers test the
// result.
StoreManagerAdvance* MenuManager::store() const { return getComponent<StoreManagerAdvance>(); }

void MenuManager::playClick() { AudioController::PlayClick(world()); }

void MenuManager::requestInterstitial() { Adverts::Interstitial(world()); }

// The flags come with settings second and level selection third, while the body sets them the
// other way round. Count positions by this signature: ShowLevelSelection passes its true third.
void MenuManager::PanelActivity(bool isMenu, bool isSetting, bool isLevelSelection, bool isQuit, bool isLoading,
                                bool isStore, bool weather, bool colorpanel) {
  setActive(MenuPanel, isMenu);
  setActive(LevelSelectionPanel, isLevelSelection);
  setActive(SettingPanel, isSetting);
  setActive(QuitPanel, isQuit);
  setActive(LoadingPanel, isLoading);
  setActive(StorePanel, isStore);
  setActive(WeatherPanel, weather);
  setActive(ColorSelectPanel, colorpanel);
}

void MenuManager::ShowMenu() {
  requestInterstitial();
  // PanelActivity does not touch StoreElements, so the store's display has to be switched off
  // here.
  ShowStore(false);
  PanelActivity(true, false, false, false, false, false, false, false);
  world().time().setTimeScale(1);
  playClick();
}

void MenuManager::OnClickSetting() {
  requestInterstitial();
  PanelActivity(false, true, false, false, false, false, false, false);
  playClick();
}

void MenuManager::OnclickPlay() {
  requestInterstitial();
  OnclickStore();
  playClick();
}

void MenuManager::OnclickStore() {
  ShowStore(true);
  PanelActivity(false, false, false, false, false, true, false, false);
  playClick();
}

void MenuManager::ShowStore(bool isTrue) {
  setActive(StoreElements, isTrue);
  // Hiding leaves the message and the advert offer as they stand; they are cleared the next time
  // the store opens.
  if (!isTrue) return;
  if (StoreManagerAdvance* s = store()) {
    setActive(s->_DialoguePanel, false);
    setActive(s->_watchVideo, false);
  }
}

// Runs from a button and from onStart alike, so a click sound added here would also be heard as
// the menu opens.
void MenuManager::ShowLevelSelection() {
  ShowStore(false);
  PanelActivity(false, false, true, false, false, false, false, false);
}

void MenuManager::ShowQuit() {
  // A second request while the dialog is open changes nothing and makes no sound.
  if (shown(QuitPanel)) return;
  PanelActivity(false, false, false, true, false, false, false, false);
  playClick();
}

void MenuManager::OnClickYES() {
  playClick();
  world().quit();
}

void MenuManager::OnClickNO() {
  ShowMenu();
  playClick();
}

void MenuManager::OnClickShare() { playClick(); }

void MenuManager::OnClickMoreGames() { playClick(); }

// Shows the main panel and turns the loading panel off; it is LoadGamePlay that puts the loading
// panel up.
void MenuManager::StartLoading() { PanelActivity(true, false, false, false, false, false, false, false); }

// The index is not checked: it must be 0 to 3, as the two switch setters pass it.
void MenuManager::setButtonPicture(const engine::Ref<engine::Image>& button, std::size_t picture) {
  if (engine::Image* image = button.get()) image->picture = MusicSoundOnOff[picture];
}

void MenuManager::SetMusicAudioButton(bool isMusic) {
  engine::Settings* s = Store::of(world());
  if (s) StoredKeys::IsMusicAuio().set(*s, isMusic ? 1.0f : 0.0f);
  setButtonPicture(Musicbtn, isMusic ? 0 : 1);
  AudioController* audio = AudioController::instance(world());
  // Read back rather than taken from isMusic, so the mixer follows what the store holds. Without a
  // store the picture still changes but the volume stays.
  if (audio && s) audio->ChangeVolumeMusic(StoredKeys::IsMusicAuio().get(*s));
}

void MenuManager::SetSoundAudioButton(bool isSound) {
  engine::Settings* s = Store::of(world());
  if (s) StoredKeys::IsSoundAuio().set(*s, isSound ? 1.0f : 0.0f);
  // The sound pictures follow the music pair in the array: 2 is on, 3 is off.
  setButtonPicture(Soundbtn, isSound ? 2 : 3);
  AudioController* audio = AudioController::instance(world());
  if (audio && s) audio->ChangeVolumeSound(StoredKeys::IsSoundAuio().get(*s));
}

// Writes as well as shows, because both setters store their flag. Only exactly 1 counts as on: a
// stored 0.5 is shown as off and stored again as 0. Without a store both pictures show off.
void MenuManager::CheckAudioBackup() {
  const engine::Settings* s = Store::of(world());
  SetMusicAudioButton(s && StoredKeys::IsMusicAuio().get(*s) == 1.0f);
  SetSoundAudioButton(s && StoredKeys::IsSoundAuio().get(*s) == 1.0f);
}

void MenuManager::OnClickMusic() {
  requestInterstitial();
  const engine::Settings* s = Store::of(world());
  // Flips the stored value: 0 gives true and stores 1, 1 gives false and stores 0. Without a store
  // there is nothing to flip, so it asks for on each time.
  SetMusicAudioButton(!s || StoredKeys::IsMusicAuio().get(*s) == 0.0f);
  playClick();
}

void MenuManager::OnClickSound() {
  requestInterstitial();
  const engine::Settings* s = Store::of(world());
  // Same flip as for music, on the sound key.
  SetSoundAudioButton(!s || StoredKeys::IsSoundAuio().get(*s) == 0.0f);
  playClick();
}

void MenuManager::WeatherPanelFn() {
  requestInterstitial();
  setActive(WeatherPanel, true);
}

void MenuManager::chooseWeather(::WeatherType weather) {
  // Inside the class the plain name is the static member, which hides the enum; the type therefore
  // needs the leading :: here and in the callers.
  WeatherType = weather;
  setActive(WeatherPanel, false);
  setActive(DayAndNightPanel, true);
}

void MenuManager::RainBtn() { chooseWeather(::WeatherType::Rain); }

void MenuManager::SnowBtn() { chooseWeather(::WeatherType::Snow); }

void MenuManager::SunnyBtn() { chooseWeather(::WeatherType::Sunny); }

void MenuManager::BackWeather() { setActive(WeatherPanel, false); }

void MenuManager::DayAndNightFn() {
  requestInterstitial();
  setActive(DayAndNightPanel, true);
}

void MenuManager::storeDayAndNight(int value) {
  if (engine::Settings* s = Store::of(world())) StoredKeys::DayAndNight().set(*s, value);
}

// The load is asked for first and the choice is stored straight after it, within the same call.
void MenuManager::DayBtn() {
  LoadGamePlay();
  storeDayAndNight(kDay);
  setActive(DayAndNightPanel, false);
}

void MenuManager::NightBtn() {
  requestInterstitial();
  LoadGamePlay();
  storeDayAndNight(kNight);
  // LoadGamePlay has replaced the eight panels, but this dialog is not one of them and would stay
  // open over the loading panel.
  setActive(DayAndNightPanel, false);
}

// Goes back one step. WeatherType keeps the earlier pick until another weather button overwrites
// it.
void MenuManager::DayAndNightBack() {
  setActive(DayAndNightPanel, false);
  setActive(WeatherPanel, true);
}

void MenuManager::LoadGamePlay() {
  playClick();
  PanelActivity(false, false, false, false, true, false, false, false);
  loadlevelMain();
}

void MenuManager::loadlevelMain() {
  // An empty result means there is no load to follow, and asyncLoader keeps its previous value.
  if (auto op = AsyncOperation::LoadSceneAsync(world(), kGameplayScene, object().path())) asyncLoader = *op;
}

void MenuManager::RainLock() {
  // The unlock sits in the callback: until that runs, the overlay and the stored key are
  // unchanged. The callback holds a bare this, so it may run only while this component exists.
  // SnowLock and NightLock work the same way.
  Adverts::Rewarded(*this, AdRewardKind::RainLock, [this] { RainLockBack(); });
}

void MenuManager::SnowLock() {
  Adverts::Rewarded(*this, AdRewardKind::SnowLock, [this] { SnowLockBack(); });
}

void MenuManager::NightLock() {
  Adverts::Rewarded(*this, AdRewardKind::NightLock, [this] { NightLockBack(); });
}

// Without a store the overlay is still hidden, but the unlock is not kept for the next visit.
void MenuManager::unlock(const engine::Ref<engine::Object>& overlay, const IntKey& key) {
  setActive(overlay, false);
  if (engine::Settings* s = Store::of(world())) key.set(*s, 1);
}

void MenuManager::RainLockBack() {
  // With no overlay configured an empty reference goes in, which setActive ignores, and the key is
  // stored all the same.
  unlock(weatherLocks.empty() ? engine::Ref<engine::Object>() : weatherLocks[0], StoredKeys::WeatherLock(0));
}

void MenuManager::SnowLockBack() {
  // Snow is the second entry, so the list needs at least two before index 1 may be read.
  unlock(weatherLocks.size() < 2 ? engine::Ref<engine::Object>() : weatherLocks[1], StoredKeys::WeatherLock(1));
}

void MenuManager::NightLockBack() { unlock(nightLock, StoredKeys::Night()); }

void MenuManager::MoreGameBtn() {
  // Does nothing when the world has no advert service; the two methods below do the same.
  if (adverts::AdService* ads = Adverts::Service(world())) ads->openMoreGames();
}

void MenuManager::YinSi() {
  if (adverts::AdService* ads = Adverts::Service(world())) ads->openPrivacy();
}

void MenuManager::Emaile() {
  if (adverts::AdService* ads = Adverts::Service(world())) ads->openCustomerService();
}

// The menu's own keys are written as it is created, ahead of the audio controller's, so a fresh
// store gets its keys in the order of the first-start table; nothing reads them before the start.
void MenuManager::onCreate() {
  instance.reset(this);
  // Must not overwrite: a 1 already stored is the request to open at the level selection, which
  // onStart has yet to read.
  if (engine::Settings* s = Store::of(world())) StoredKeys::isLevelSelection().createIfAbsent(*s);
  storeDayAndNight(kDay);
}

void MenuManager::onDestroy() {
  // A newer menu may already have taken the slot, and its reference must survive this one's end.
  if (instance.get() == this) instance.reset();
}

void MenuManager::onStart() {
  engine::Settings* s = Store::of(world());
  for (std::size_t i = 0; i < weatherLocks.size(); ++i) {
    // Overlays are only hidden here; a locked one keeps the state the scene gave it. Without a
    // store none is hidden.
    if (s && StoredKeys::WeatherLock(static_cast<int>(i)).get(*s) == 1) setActive(weatherLocks[i], false);
  }
  if (s && StoredKeys::Night().get(*s) == 1) setActive(nightLock, false);
  // The complete or failed panel that led here may have left the game stopped.
  world().time().setTimeScale(1);
  if (s && StoredKeys::isLevelSelection().get(*s) == 1) {
    ShowLevelSelection();
    // Cleared once used, or each later visit would open at the level selection too.
    StoredKeys::isLevelSelection().set(*s, 0);
  } else {
    // Calls PanelActivity rather than ShowMenu, which would also ask for an advert and play the
    // click as the scene opens.
    PanelActivity(true, false, false, false, false, false, false, false);
  }
  CheckAudioBackup();
  WeatherType = ::WeatherType::Sunny;
}

void MenuManager::onUpdate() {
  const engine::Input* input = world().subsystem<engine::Input>();
  if (!input || !input->backPressed()) return;
  // One chain, so a press takes a single step: ShowQuit makes the quit dialog visible, and a
  // separate test after it would close the dialog again in the same frame.
  if (shown(MenuPanel)) {
    ShowQuit();
  } else if (shown(QuitPanel) || shown(SettingPanel)) {
    ShowMenu();
  } else if (StoreManagerAdvance* s = store(); s && shown(s->_DialoguePanel)) {
    // Reached only when the main, quit and settings panels are all hidden; shown has already ruled
    // out an empty reference.
    s->_DialoguePanel->setActive(false);
  }
}

bool MenuManager::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool MenuManager::HasCall(std::string_view operation) const { return callTable().has(operation); }

// Lists what the scene configures. The load handle and the static members are state of the run and
// stay out.
void MenuManager::describe(engine::Fields& f) {
  f("MenuPanel", MenuPanel);
  f("SettingPanel", SettingPanel);
  f("LevelSelectionPanel", LevelSelectionPanel);
  f("QuitPanel", QuitPanel);
  f("LoadingPanel", LoadingPanel);
  f("StorePanel", StorePanel);
  f("WeatherPanel", WeatherPanel);
  f("ColorSelectPanel", ColorSelectPanel);
  f("DayAndNightPanel", DayAndNightPanel);
  f("StoreElements", StoreElements);
  f("Musicbtn", Musicbtn);
  f("Soundbtn", Soundbtn);
  f("MusicSoundOnOff", MusicSoundOnOff);
  f("weatherLocks", weatherLocks);
  f("nightLock", nightLock);
}
