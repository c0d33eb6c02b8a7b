// The menu scene as shipped, played through its buttons: the first start on a fresh store, the
// advert unlocks, the hand-over to and from the gameplay scene, the back key and the switches.

#include "game/menu/MenuManager.h"

#include "game/ShippedWorld.h"

#include "engine/assets/SceneFiles.h"
#include "engine/audio/Mixer.h"
#include "engine/persist/MemorySettings.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelSelection.h"
#include "game/persistence/FirstStart.h"
#include "game/persistence/StoredKeys.h"
#include "game/store/PlayerSelect.h"
#include "game/store/StoreManagerAdvance.h"
#include "packages/adverts/FakeAdService.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace StoredKeys;

/// A store that notes the order in which keys first appear.
class RecordingSettings : public engine::Settings {
 public:
  const engine::SettingValue* find(std::string_view key) const override { return inner_.find(key); }
  void set(std::string_view key, engine::SettingValue value) override {
    // Asked before the value is set, since afterwards the key would always be there. Later writes
    // to a key that exists add nothing, so the list holds first appearances in their order.
    if (!inner_.hasKey(key)) created.emplace_back(key);
    inner_.set(key, std::move(value));
  }
  void deleteKey(std::string_view key) override { inner_.deleteKey(key); }
  void deleteAll() override { inner_.deleteAll(); }
  // Everything lives in memory, so there is nothing to write at the end of a frame, and a flush
  // can report success.
  void endFrame() override {}
  bool flush() override { return true; }

  std::vector<std::string> created;

 private:
  engine::MemorySettings inner_;
};

// Plays the shipped menu by tapping its real buttons, on a store that records new keys and with a
// fake advert service that answers when a test tells it to.
class MenuScene : public ShippedWorld<RecordingSettings> {
 protected:
  MenuScene() {
    // Makes the shipped scenes known to the world by name, which loadScene() needs.
    engine::registerSceneFiles(world, library);
    ads = &world.createObject("Ads").addComponent<adverts::FakeAdService>();
    // The service has to survive scene loads: the tests keep a pointer to it and read its list of
    // requests after a load.
    world.keepOnLoad(ads->object());
    // The weather is a static member and outlives a world, so without this a test would start with
    // whatever the one before it chose.
    MenuManager::WeatherType = WeatherType::Sunny;
  }
  ~MenuScene() override { world.destroyAll(); }

  /// Loads a scene and runs its first frame.
  void open(const std::string& scene) {
    world.loadScene(scene);
    frame(2);
    // Leaves this helper only. The calling test goes on after a failed load, and its next lookups
    // fail as well.
    ASSERT_EQ(world.activeScene().name(), scene);
  }
  void frame(int n = 1) { world.runFrames(n, 1.0 / 60); }
  bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
  /// A finger's tap on a button, then a frame.
  void press(const std::string& path) {
    // Receives the reason when a press is refused, so that the failure names the path and the
    // cause.
    std::string why;
    EXPECT_TRUE(ui.press(find(path), &why)) << path << ": " << why;
    frame();
  }
  // Key down and key up go into separate frames, so that each call counts as a new press. Two
  // calls in a row are then two presses of the back key.
  void escape() {
    input.inject({engine::InputEvent::Type::KeyDown, engine::Key::Escape});
    frame();
    input.inject({engine::InputEvent::Type::KeyUp, engine::Key::Escape});
    frame();
  }
  /// From the main panel, as a player goes: Play, select the owned tractor, on to the levels.
  void toLevelSelection() {
    press("Canvas/Main/Play");
    // Buying a tractor that is already owned costs nothing and leads on to the colours.
    press("Canvas/Store/Buy");
    press("Canvas/Colors/Go");
  }
  std::string picture(const std::string& path) { return find(path).getComponent<engine::Image>()->picture.name; }
  float db(std::string_view parameter) {
    float value = 99;
    EXPECT_TRUE(audio.mixer().getFloat(parameter, value));
    return value;
  }

  adverts::FakeAdService* ads = nullptr;
};

// Checks the stored defaults, then what the panels make of them, and last that the privacy notice
// and the level choice follow the store.
TEST_F(MenuScene, AFreshStoreStartsWithItsDefaultsAndEveryAdvertLockClosed) {
  open("Menu");
  EXPECT_EQ(TotalCash().get(settings), 1000);
  EXPECT_EQ(CatagoryElementLock(0, 0).get(settings), 1);
  for (int e = 1; e < 4; ++e) {
    // has() is asked as well, because a 0 from get() could also be the default of a key that was
    // never written. The same goes for the two selections below.
    EXPECT_TRUE(CatagoryElementLock(0, e).has(settings));
    EXPECT_EQ(CatagoryElementLock(0, e).get(settings), 0);
  }
  EXPECT_EQ(SelectedPlayer().get(settings), 0);
  EXPECT_EQ(SelectedCatagory().get(settings), 0);
  EXPECT_TRUE(SelectedPlayer().has(settings) && SelectedCatagory().has(settings));
  EXPECT_EQ(IsMusicAuio().get(settings), 1.0f);
  EXPECT_EQ(IsSoundAuio().get(settings), 1.0f);
  EXPECT_EQ(DayAndNight().get(settings), 1);
  EXPECT_EQ(isLevelSelection().get(settings), 0);
  for (const char* lock : {"Canvas/Weather/Card/Rain/Lock", "Canvas/Weather/Card/Snow/Lock", "Canvas/DayAndNight/Card/Night/Lock"}) {
    EXPECT_TRUE(find(lock).activeSelf()) << lock;
  }
  EXPECT_EQ(picture("Canvas/Settings/Card/Music/Icon"), "ui/music_on");
  EXPECT_EQ(picture("Canvas/Settings/Card/Sound/Icon"), "ui/sound_on");
  EXPECT_TRUE(shown("Canvas/Main"));

  // The privacy notice is up until accepted, and only once.
  EXPECT_TRUE(shown("Canvas/Privacy"));
  press("Canvas/Privacy/Card/Accept");
  EXPECT_FALSE(shown("Canvas/Privacy"));
  EXPECT_EQ(Privacy().get(settings), 1);
  // Overwrites the accepted 1 with 0 but leaves the key in place. The notice depends on whether
  // the key exists and not on its value.
  Privacy().set(settings, 0);
  open("Menu");
  EXPECT_FALSE(shown("Canvas/Privacy")) << "a stored 0 counts as accepted";

  // Only the first level is open.
  toLevelSelection();
  auto* levels = find("Canvas/LevelSelection").getComponent<LevelSelection>();
  ASSERT_EQ(levels->LevelButtons.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(levels->LevelButtons[i]->interactable, i == 0) << i;
}

TEST_F(MenuScene, TheFirstStartWritesItsKeysInTheOrderOfTheFirstStartTable) {
  // The walk goes as far as the level choice because some keys are first written when their panel
  // opens. It ends before the gameplay scene, whose keys the comparison leaves out.
  open("Menu");
  press("Canvas/Privacy/Card/Accept");
  toLevelSelection();

  const auto* shop = find("Menu").getComponent<StoreManagerAdvance>();
  std::vector<std::string> expected;
  // Steps may name the same key more than once. Only the first mention counts, just as the
  // recording notes a key once.
  auto add = [&](const std::string& key) {
    if (std::find(expected.begin(), expected.end(), key) == expected.end()) expected.push_back(key);
  };
  for (const FirstStartStep& step : FirstStartOrder()) {
    // Relies on the table listing every menu step before this one, since nothing after it is
    // compared.
    if (step.creator == "TutorialSystem") break;  // the gameplay scene's
    for (const std::string& key : step.keys) {
      if (key.find("{c}") == std::string::npos) {
        add(key);
        continue;
      }
      for (std::size_t c = 0; c < shop->StoreElements.size(); ++c) {
        // A key with a category but no element stands for one lock per category. With both it is
        // expanded over the elements too: one category of four elements gives (0, 0), (0, 1), (0,
        // 2) and (0, 3), in that order.
        const std::size_t elements = key.find("{e}") == std::string::npos ? 1 : shop->StoreElements[c].Elements.size();
        for (std::size_t e = 0; e < elements; ++e) add(CatagoryElementLock(static_cast<int>(c), static_cast<int>(e)).text());
      }
    }
  }
  const std::set<std::string> named(expected.begin(), expected.end());
  std::vector<std::string> written;
  for (const std::string& key : settings.created) {
    // Keys that the table does not mention are dropped, and the rest keep their order. Comparing
    // the two lists then finds a missing key as well as one written too early or too late.
    if (named.count(key)) written.push_back(key);
  }
  EXPECT_EQ(written, expected);
}

TEST_F(MenuScene, TheRainAdvertOpensRainForGoodWhileSnowStaysLocked) {
  Privacy().set(settings, 1);
  open("Menu");
  toLevelSelection();
  press("Canvas/LevelSelection/Go");
  ASSERT_TRUE(shown("Canvas/Weather"));
  EXPECT_TRUE(shown("Canvas/LevelSelection")) << "the weather dialog opens over the level choice";

  // Both adverts are asked for before either is answered, so each answer has to find its own lock.
  press("Canvas/Weather/Card/Rain/Lock");
  press("Canvas/Weather/Card/Snow/Lock");
  ASSERT_EQ(ads->rewardedRequests().size(), 2u);
  EXPECT_EQ(ads->rewardedRequests()[0].kind, 4);
  EXPECT_EQ(ads->rewardedRequests()[1].kind, 5);
  EXPECT_TRUE(find("Canvas/Weather/Card/Rain/Lock").activeSelf()) << "nothing before the reward";
  // The argument is a position in the list of requests: 0 is the rain advert and 1 the snow
  // advert.
  ads->grant(0);
  ads->fail(1);
  EXPECT_FALSE(find("Canvas/Weather/Card/Rain/Lock").activeSelf());
  // In the weather locks a stored 1 means open; index 0 is rain and index 1 snow.
  EXPECT_EQ(WeatherLock(0).get(settings), 1);
  EXPECT_TRUE(find("Canvas/Weather/Card/Snow/Lock").activeSelf()) << "a closed advert leaves its lock";

  open("Menu");
  EXPECT_FALSE(find("Canvas/Weather/Card/Rain/Lock").activeSelf()) << "the unlock outlasts the visit";
  EXPECT_TRUE(find("Canvas/Weather/Card/Snow/Lock").activeSelf());
  EXPECT_TRUE(find("Canvas/DayAndNight/Card/Night/Lock").activeSelf());
}

// The stored flag is good for one visit. Opening the menu sets it back to 0, so the second visit
// begins at the main panel again.
TEST_F(MenuScene, TheNextButtonAfterALevelOpensTheLevelChoiceOnce) {
  Privacy().set(settings, 1);
  isLevelSelection().set(settings, 1);  // what "next" on the complete panel leaves
  open("Menu");
  EXPECT_TRUE(shown("Canvas/LevelSelection"));
  EXPECT_FALSE(shown("Canvas/Main"));
  EXPECT_FALSE(shown("Showroom/Display")) << "the level choice comes without the store's display";
  EXPECT_EQ(isLevelSelection().get(settings), 0);
  open("Menu");
  EXPECT_TRUE(shown("Canvas/Main"));
  EXPECT_FALSE(shown("Canvas/LevelSelection"));
}

TEST_F(MenuScene, TheBackKeyAsksToQuitFromTheMainPanelAndReturnsFromTheDialogs) {
  Privacy().set(settings, 1);
  open("Menu");
  escape();
  EXPECT_TRUE(shown("Canvas/Quit"));
  EXPECT_FALSE(shown("Canvas/Main"));
  // The same key takes the question back, so pressing it twice does not quit the game.
  escape();
  EXPECT_TRUE(shown("Canvas/Main"));
  EXPECT_FALSE(shown("Canvas/Quit"));

  press("Canvas/Main/Settings");
  escape();
  EXPECT_TRUE(shown("Canvas/Main"));
  EXPECT_FALSE(shown("Canvas/Settings"));

  // In the store it closes the store's message.
  press("Canvas/Main/Play");
  // Moves to a tractor the player does not own. With the cash then set to 0, buying it cannot
  // succeed and the message comes up.
  press("Canvas/Store/Next");
  TotalCash().set(settings, 0);
  frame();
  press("Canvas/Store/Buy");
  EXPECT_TRUE(shown("Canvas/Message"));
  escape();
  EXPECT_FALSE(shown("Canvas/Message"));
  EXPECT_TRUE(shown("Canvas/Store"));

  press("Canvas/Store/Back");
  press("Canvas/Main/Quit");
  press("Canvas/Quit/Card/Yes");
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(MenuScene, TheMusicButtonPressedTwiceRestoresTheMusic) {
  Privacy().set(settings, 1);
  open("Menu");
  press("Canvas/Main/Settings");
  // Confirms full volume first, so that the drop to -80 dB is known to come from the button.
  EXPECT_FLOAT_EQ(db("bgVolume"), 0);
  press("Canvas/Settings/Card/Music");
  EXPECT_EQ(IsMusicAuio().get(settings), 0.0f);
  EXPECT_FLOAT_EQ(db("bgVolume"), -80);
  EXPECT_EQ(picture("Canvas/Settings/Card/Music/Icon"), "ui/music_off");
  EXPECT_FLOAT_EQ(db("otherVolume"), 0) << "the sound effects stay on";
  press("Canvas/Settings/Card/Music");
  EXPECT_EQ(IsMusicAuio().get(settings), 1.0f);
  EXPECT_FLOAT_EQ(db("bgVolume"), 0);
  EXPECT_EQ(picture("Canvas/Settings/Card/Music/Icon"), "ui/music_on");

  press("Canvas/Settings/Card/Sound");
  EXPECT_FLOAT_EQ(db("otherVolume"), -80);
  EXPECT_EQ(picture("Canvas/Settings/Card/Sound/Icon"), "ui/sound_off");
  // The scene is loaded afresh, so its icon can come from nowhere but the stored switch.
  open("Menu");
  EXPECT_EQ(picture("Canvas/Settings/Card/Sound/Icon"), "ui/sound_off") << "the next visit shows the stored switch";
}

TEST_F(MenuScene, SnowAndNightThenSunnyAndDayPlaysSunnyByDay) {
  Privacy().set(settings, 1);
  // Snow and night are unlocked beforehand, so that their buttons choose at once instead of asking
  // for an advert.
  WeatherLock(1).set(settings, 1);
  Night().set(settings, 1);
  open("Menu");
  toLevelSelection();
  press("Canvas/LevelSelection/List/Content/Level1");
  press("Canvas/LevelSelection/Go");
  press("Canvas/Weather/Card/Snow");
  EXPECT_FALSE(shown("Canvas/Weather"));
  EXPECT_TRUE(shown("Canvas/DayAndNight"));
  press("Canvas/DayAndNight/Card/Night");
  // 2 stands for night and 1 for day. The value is stored, while the weather travels to the next
  // scene in a static member.
  EXPECT_EQ(DayAndNight().get(settings), 2);
  frame();
  ASSERT_EQ(world.activeScene().name(), "Gameplay");
  frame();
  EXPECT_EQ(MenuManager::WeatherType, WeatherType::Snow) << "the weather outlives the menu";
  EXPECT_TRUE(find("Snow").activeSelf());
  // At night the sunlight is black, so the scene gets no light from it.
  EXPECT_EQ(find("Sun").getComponent<engine::Light>()->colour, (engine::Color{0, 0, 0, 1}));

  GameManager::instance->OnClickHome();
  frame(2);
  ASSERT_EQ(world.activeScene().name(), "Menu");
  EXPECT_EQ(MenuManager::WeatherType, WeatherType::Sunny) << "each visit starts sunny";
  EXPECT_EQ(DayAndNight().get(settings), 1) << "and by day";
  // The second round goes through the same dialogs with the other choices. Had snow or night
  // carried over from the first, the last three checks would show it.
  toLevelSelection();
  press("Canvas/LevelSelection/Go");
  press("Canvas/Weather/Card/Sunny");
  press("Canvas/DayAndNight/Card/Day");
  frame(2);
  ASSERT_EQ(world.activeScene().name(), "Gameplay");
  EXPECT_FALSE(find("Snow").activeSelf());
  EXPECT_FALSE(find("Rain").activeSelf());
  EXPECT_NE(find("Sun").getComponent<engine::Light>()->colour, (engine::Color{0, 0, 0, 1}));
}

TEST_F(MenuScene, TheCashButtonOffersAnAdvertForCashAndTheStoreOpensWithoutAnOldMessage) {
  Privacy().set(settings, 1);
  open("Menu");
  press("Canvas/Main/Play");
  press("Canvas/Store/CashBar/More");
  EXPECT_TRUE(shown("Canvas/WatchOffer"));
  // The offer's text is read from the message panel, although what is on screen is the watch
  // offer.
  EXPECT_EQ(find("Canvas/Message/Text").getComponent<engine::Text>()->text, StoreManagerAdvance::kWatchToGetCash);
  press("Canvas/WatchOffer/Card/Watch");
  EXPECT_FALSE(shown("Canvas/WatchOffer"));
  ASSERT_EQ(ads->rewardedRequests().size(), 1u);
  EXPECT_EQ(ads->rewardedRequests()[0].kind, 2);
  ads->grant(0);
  frame();
  // 1000 from the first start and 500 for the advert. The frame before this lets the cash bar
  // catch up with the store.
  EXPECT_EQ(TotalCash().get(settings), 1500);
  EXPECT_EQ(find("Canvas/Store/CashBar/Cash").getComponent<engine::Text>()->text, "1500");

  press("Canvas/Store/CashBar/More");
  press("Canvas/WatchOffer/Card/Close");
  EXPECT_FALSE(shown("Canvas/WatchOffer"));
  // Still the one request from before: closing the offer asks for no advert.
  EXPECT_EQ(ads->rewardedRequests().size(), 1u);

  // A message still up when the player leaves is gone when the store opens again.
  press("Canvas/Store/Next");
  // Two steps on stands a tractor that costs more than the 1500 now in hand, so buying it brings
  // up the message about cash.
  press("Canvas/Store/Next");
  press("Canvas/Store/Buy");
  EXPECT_EQ(find("Canvas/Message/Text").getComponent<engine::Text>()->text, StoreManagerAdvance::kNotEnoughCash);
  press("Canvas/Store/Back");
  press("Canvas/Main/Play");
  EXPECT_FALSE(shown("Canvas/Message"));
}

TEST_F(MenuScene, TheStoreSellsWhatTheGameplaySceneShowsAndTheLevelChoiceKnowsItsLevels) {
  // The gameplay scene is opened first and its figures are kept, since loading the menu takes its
  // objects away.
  open("Gameplay");
  const std::size_t levels = GameManager::instance->levelProperties.size();
  auto* presenter = world.findFirst<PlayerSelect>(true);
  ASSERT_TRUE(presenter) << "the level's vehicle carries the presenter";
  // A copy and not a reference, because the presenter goes when the menu loads and the list is
  // still needed below.
  const std::vector<engine::TemplateRef> models = presenter->Tractorfbx;
  EXPECT_TRUE(presenter->model()) << "and shows a model on a fresh store";

  open("Menu");
  EXPECT_EQ(find("Canvas/LevelSelection").getComponent<LevelSelection>()->levelCount, static_cast<int>(levels));
  const auto* shop = find("Menu").getComponent<StoreManagerAdvance>();
  ASSERT_EQ(shop->StoreElements.size(), 1u) << "one category: PlayCar is an index into the presenter's models";
  const auto& tractors = shop->StoreElements[0].Elements;
  // Asserted before the loop, which uses one index for the tractors, the showroom objects and the
  // models alike.
  ASSERT_EQ(tractors.size(), models.size());
  ASSERT_EQ(shop->stores.size(), models.size());
  for (std::size_t i = 0; i < models.size(); ++i) {
    SCOPED_TRACE(i);
    // The order matters as much as the names: the chosen tractor is passed on as an index, so two
    // swapped entries would put a different tractor in the level than the one bought.
    EXPECT_EQ(shop->stores[i]->name(), models[i].name) << "the store shows the model the game will place";
    EXPECT_TRUE(tractors[i]._Object);
  }
  EXPECT_EQ(shop->Locks.size(), 4u);
}

}  // namespace
