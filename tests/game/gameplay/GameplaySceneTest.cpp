// The scene files as shipped: the Gameplay and Menu scenes and the templates they spawn load
// without a problem, wire every button and relay to an operation that exists, keep buttons
// touch-sized, and the level table holds the kinds of level the game needs.

#include "game/ShippedWorld.h"

#include "engine/assets/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cargo/TriggerDetector.h"
#include "game/cargo/kr_Kipper.h"
#include "game/common/Notification.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SceneButton.h"
#include "game/input/IButtonAxis.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ShippedScenes : public ShippedWorld<> {
 protected:
  std::vector<engine::Object*> load(const std::string& scene) {
    engine::SceneLoader loader(world, library);
    std::vector<engine::Object*> roots = loader.loadScene(scene);
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
    return roots;
  }
};

TEST_F(ShippedScenes, TemplatesLoadWithoutProblems) {
  for (const char* name : {"Tractor", "Trailer", "Marker", "AudioController", "SteeringWheel", "Market/Label", "Market/Row",
                           "Market/Cell", "Market/Column", "Market/ProductCell", "Market/Signpost", "Harvester",
                           "MountedCultivator", "DiskCultivator", "Seeder", "Sprayer", "Map/Vehicle",
                           "Map/Trailer", "Map/Place", "Map/Pump", "Map/Home", "Map/Shop"}) {
    SCOPED_TRACE(name);
    engine::SceneLoader loader(world, library);
    EXPECT_TRUE(loader.loadTemplate(name));
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
  }
}

TEST_F(ShippedScenes, TheLevelTableHasEveryKindOfLevel) {
  load("Gameplay");
  GameManager* gm = find("GameManager").getComponent<GameManager>();
  ASSERT_TRUE(gm);
  ASSERT_GE(gm->levelProperties.size(), 3u);
  bool pick = false, trailer = false, hidden = false, empty = false;
  for (std::size_t i = 0; i < gm->levelProperties.size(); ++i) {
    const LevelProperty& level = gm->levelProperties[i];
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_TRUE(level.startPostion);
    EXPECT_GT(level.levelTime, 0);
    EXPECT_FALSE(level.LevelDiscription.empty());
    ASSERT_LT(static_cast<std::size_t>(level.Player), gm->vehciles.size());
    empty |= level.CheckPoints.empty();
    for (const CheckPoint& c : level.CheckPoints) {
      EXPECT_TRUE(c.Point);
      pick |= c.isPick;
      hidden |= !c.isfinishPointActive;
      if (c.VehicleID != 0) {
        ASSERT_LT(static_cast<std::size_t>(c.VehicleID), gm->vehciles.size());
        trailer |= gm->vehciles[static_cast<std::size_t>(c.VehicleID)].name == "Trailer";
      }
    }
  }
  EXPECT_TRUE(pick) << "a pick-up checkpoint";
  EXPECT_TRUE(trailer) << "a checkpoint that brings the tipping trailer";
  EXPECT_TRUE(hidden) << "an inactive marker";
  EXPECT_TRUE(empty) << "a level without checkpoints";
  for (auto* panel : {&gm->GamePlayPanel, &gm->PausePanel, &gm->levelDescriptionPanel, &gm->levelCompletePanel,
                      &gm->levelFailedPanel, &gm->loadingPanel, &gm->BackGroundPanel, &gm->Notificationpanel}) {
    EXPECT_TRUE(*panel);
  }
  EXPECT_TRUE(gm->TotalCash && gm->TimerText && gm->progressbar && gm->vehicleCamera && gm->DayAndNightSel);
  EXPECT_TRUE(gm->Rainparticle && gm->Snowparticle);
}

TEST_F(ShippedScenes, ButtonsAndRelaysReachOperationsAndButtonsAreTouchSized) {
  for (const char* scene : {"Gameplay", "Menu"}) {
    SCOPED_TRACE(scene);
    world.destroyAll();
    load(scene);
    for (SceneButton* wired : world.findAll<SceneButton>(true)) {
      EXPECT_FALSE(wired->onClick.empty()) << wired->object().path();
      EXPECT_EQ(CheckCalls(wired->onClick, wired->object().path()), 0);
    }
    for (TriggerDetector* relay : world.findAll<TriggerDetector>(true)) {
      EXPECT_EQ(CheckCalls(relay->Enter, relay->object().path()), 0);
      EXPECT_EQ(CheckCalls(relay->Exit, relay->object().path()), 0);
    }
    // The menu's buttons are all thumb-sized; the gameplay HUD keeps its smaller corner buttons.
    const float least = std::string(scene) == "Menu" ? 140 : 120;
    for (engine::Button* button : world.findAll<engine::Button>(true)) {
      auto* rect = button->getComponent<engine::RectTransform>();
      ASSERT_TRUE(rect) << button->object().path();
      const glm::vec2 size = rect->size();
      EXPECT_GE(size.x, least) << button->object().path();
      EXPECT_GE(size.y, least) << button->object().path();
    }
  }
}

TEST_F(ShippedScenes, TheMachineButtonsAndControlSetsAreWiredAndOneSetIsActive) {
  load("Gameplay");
  GameManager* gm = find("GameManager").getComponent<GameManager>();
  ASSERT_TRUE(gm);
  ASSERT_TRUE(gm->DetachingButton && gm->taskButton);
  ASSERT_GE(gm->Controls.size(), 2u);
  int active = 0;
  for (const auto& set : gm->Controls) {
    ASSERT_TRUE(set);
    active += set->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(gm->Controls[0]->activeSelf());
  // Each set registers both driving axes when it is shown, so neither keeps the value the set
  // before it left behind.
  for (const auto& set : gm->Controls) {
    SCOPED_TRACE(set->path());
    std::set<std::string> axes;
    for (IButtonAxis* control : set->getComponentsInChildren<IButtonAxis>(true)) axes.insert(control->name());
    EXPECT_EQ(axes, (std::set<std::string>{"Horizontal", "Vertical"}));
  }
  ASSERT_TRUE(gm->liftButton && gm->seedButton);
  for (const char* path : {"Canvas/GamePlay/DetachButton", "Canvas/GamePlay/TaskButton", "Canvas/GamePlay/LiftButton",
                           "Canvas/GamePlay/SeedButton", "Canvas/GamePlay/SwitchControlButton"}) {
    SCOPED_TRACE(path);
    auto* rect = find(path).getComponent<engine::RectTransform>();
    ASSERT_TRUE(rect);
    EXPECT_GE(rect->sizeDelta.x, 140);
    EXPECT_GE(rect->sizeDelta.y, 140);
    ASSERT_TRUE(find(path).getComponent<SceneButton>());
  }
}

TEST_F(ShippedScenes, TheWaterOfTheGameplaySceneFailsTheLevel) {
  load("Gameplay");
  auto relays = world.findAll<TriggerDetector>(true);
  ASSERT_FALSE(relays.empty());
  bool water = false;
  for (TriggerDetector* relay : relays) {
    for (const PersistentCall& call : relay->Enter) water |= call.operation == "WaterTriggerEnter";
  }
  EXPECT_TRUE(water);
}

TEST_F(ShippedScenes, TheSecondLevelStartsWithItsGrainTrailerFull) {
  StoredKeys::CurrentLevel().set(settings, 2);
  load("Gameplay");
  world.runFrames(2);
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm);
  ASSERT_TRUE(gm->ActivePlayer);
  EXPECT_EQ(gm->ActivePlayer->game_Object().name(), "Tractor");
  ASSERT_TRUE(gm->kipper);
  EXPECT_EQ(gm->kipper->materialTypes, kr_Kipper::typesEnum::Scale);
  engine::Object& heap = *gm->kipper->scaleMaterials[0].parentTransfom;
  EXPECT_TRUE(heap.activeSelf());
  EXPECT_EQ(heap.transform().localScale().y, 1);
  EXPECT_TRUE(gm->isLevelDescription);

  // Notes of the level show on the scene's message panel.
  int ran = 0;
  Notification::Note("Hitch the trailer first", *gm, [&] { ++ran; });
  EXPECT_TRUE(find("Canvas/Notification").activeSelf());
  EXPECT_EQ(find("Canvas/Notification/Frame/Message").getComponent<engine::Text>()->text, "Hitch the trailer first");
  find("Canvas/Notification/Frame/Buttons/Action").getComponent<engine::Button>()->click();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(find("Canvas/Notification").activeSelf()) << "its buttons close it";
}

}  // namespace
