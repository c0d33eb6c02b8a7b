// The level choice: its keys on the first showing, the unlocked buttons, the selector beside the
// chosen level, and the scroll buttons.

#include "game/gameplay/LevelSelection.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/persist/MemorySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "packages/adverts/FakeAdService.h"

#include <gtest/gtest.h>

namespace {

using namespace StoredKeys;

class Levels : public ::testing::Test {
 protected:
  // The store joins the world as a subsystem before any panel is built, so it is there when a
  // panel first becomes active.
  Levels() {
    world.addSubsystem(store);
    ads = &world.createObject("Ads").addComponent<adverts::FakeAdService>();
    build();
  }
  /// A new hidden panel of 20 buttons, 100 units apart, each with its two unlocked-look children off.
  void build(int levelCount = 20) {
    panel = &world.createObject("LevelSelection");
    // The panel is hidden before its component is added, so its first showing happens in show and
    // not while the buttons are still being made.
    panel->setActive(false);
    levels = &panel->addComponent<LevelSelection>();
    levels->levelCount = levelCount;
    for (int i = 0; i < 20; ++i) {
      engine::Object& b = world.createObject("Level" + std::to_string(i + 1), &panel->transform());
      // Button n stands at 100 * (n - 1) + 40, so level 1 is at 40 and level 3 at 240. The
      // selector checks are worked out from this.
      b.addComponent<engine::RectTransform>().anchoredPosition = {100.f * static_cast<float>(i) + 40, 0};
      b.addComponent<engine::Button>().interactable = false;
      for (const char* look : {"Face", "Number"}) world.createObject(look, &b.transform()).setActive(false);
      levels->LevelButtons.emplace_back(b.getComponent<engine::Button>());
    }
    auto& selector = world.createObject("Selector", &panel->transform()).addComponent<engine::RectTransform>();
    // The height of -17 differs from the buttons' 0, so a selector that wrongly took over a
    // button's height would be seen.
    selector.anchoredPosition = {0, -17};
    levels->Selector = &selector;
    levels->bar = &world.createObject("Bar", &panel->transform()).addComponent<engine::Scrollbar>();
  }
  void show() {
    panel->setActive(true);
    world.runFrames(1);
  }
  // Returns the numbers of the pressable levels, counted from 1. On the way it checks that both
  // look children agree with each button's state, so a half-changed button fails.
  std::vector<int> enabled() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < levels->LevelButtons.size(); ++i) {
      const engine::Button& b = *levels->LevelButtons[i];
      const bool look = b.transform().child(0)->object().activeSelf() && b.transform().child(1)->object().activeSelf();
      EXPECT_EQ(b.interactable, look) << "level " << i + 1 << " shows what it is";
      if (b.interactable) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
  glm::vec2 selector() const { return levels->Selector->anchoredPosition; }

  // The order of these members matters: the store refers to the settings, and the world is
  // destroyed first because it is declared last of the three.
  engine::MemorySettings settings;
  Store store{settings};
  engine::World world;
  adverts::FakeAdService* ads = nullptr;
  engine::Object* panel = nullptr;
  LevelSelection* levels = nullptr;
};

TEST_F(Levels, TheFirstShowingOnAFreshStoreCreatesTheKeysAndOffersLevelOne) {
  world.runFrames(1);
  EXPECT_FALSE(CurrentLevel().has(settings)) << "nothing while the panel stays hidden";
  show();
  EXPECT_EQ(CurrentLevel().get(settings), 1);
  EXPECT_EQ(UnlockLevel().get(settings), 1);
  EXPECT_EQ(enabled(), std::vector<int>{1});
  EXPECT_EQ(selector(), glm::vec2(40 - 17, -17)) << "17 units left of the first button, at its own height";
}

TEST_F(Levels, TheUnlockedLevelsUpToWhatTheGameplaySceneHasAreOffered) {
  struct Case {
    int unlocked, levelCount;
    std::vector<int> offered;
  };
  // An unlock counter past the buttons (a damaged store) offers every button and no more.
  const Case cases[] = {{5, 20, {1, 2, 3, 4, 5}}, {5, 4, {1, 2, 3, 4}}, {30, 20, {}}};
  // The offer is the smallest of the unlock counter, the scene's level count and the number of
  // buttons: 5 and 20 give 5, 5 and 4 give 4, and 30 is cut to 20. The empty list in the last case
  // stands for all twenty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    // The counter is stored before the new panel is shown, and each case gets a fresh panel
    // because the keys are read on the first showing.
    UnlockLevel().set(settings, c.unlocked);
    build(c.levelCount);
    show();
    std::vector<int> offered = c.offered;
    if (offered.empty()) {
      for (int i = 1; i <= 20; ++i) offered.push_back(i);
    }
    EXPECT_EQ(enabled(), offered);
  }
}

TEST_F(Levels, PressingALevelStoresItAndMovesTheSelectorThereForTheRestOfTheVisit) {
  UnlockLevel().set(settings, 5);
  show();
  levels->onClickLevel(3);
  EXPECT_EQ(CurrentLevel().get(settings), 3);
  EXPECT_EQ(selector(), glm::vec2(240 - 17, -17));

  engine::LogCapture log;
  // 0 and 21 lie just outside the valid 1 to 20. A refused press must not reach the store, so the
  // choice stays at 3.
  for (int bad : {0, 21}) levels->onClickLevel(bad);
  EXPECT_TRUE(log.contains("no level button 21", engine::LogLevel::Error));
  EXPECT_EQ(CurrentLevel().get(settings), 3);

  // Shown again in the same visit: the choice stays.
  panel->setActive(false);
  show();
  EXPECT_EQ(CurrentLevel().get(settings), 3);
  EXPECT_EQ(selector(), glm::vec2(240 - 17, -17));
}

TEST_F(Levels, TheScrollButtonsStepTheScrollbarAfterAnInterstitial) {
  show();
  levels->Slider(0.25f);
  levels->Slider(0.25f);
  EXPECT_FLOAT_EQ(levels->bar->value(), 0.5f);
  // From 0.5 a step of -2 would give -1.5, which the scrollbar holds at 0. That press still counts
  // as one of the three adverts.
  levels->Slider(-2);
  EXPECT_FLOAT_EQ(levels->bar->value(), 0) << "the scrollbar keeps its range";
  EXPECT_EQ(ads->interstitialCount(), 3);
}

}  // namespace
