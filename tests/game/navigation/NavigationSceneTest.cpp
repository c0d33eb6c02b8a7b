// The gameplay scene's navigation aids as shipped: the map's items have their icons, the small map
// opens the large one, every destination button there chooses a place the scene has, and the
// direction arrow bobs over the checkpoint marker.

#include "game/ShippedWorld.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/navigation/DirectionalArrow.h"
#include "game/navigation/MiniMap.h"
#include "game/navigation/MiniMapItem.h"
#include "game/persistence/StoredKeys.h"

#include <gtest/gtest.h>

namespace {

// Loads the gameplay scene as shipped and checks that its map, buttons and direction arrow fit
// together. start() has to come first in a test: it loads the scene, runs a few frames and hands
// back the scene's mini-map, and press() then finds buttons by their path in that scene. The
// animation system joins the world before loading, so the arrow's animator is stepped along with
// the frames.
class ShippedMap : public ShippedWorld<> {
 protected:
  ShippedMap() { world.addSubsystem(animation); }

  // The level number is stored before the scene loads, so that its objects find it as they start.
  // Load errors are each reported as failures without stopping; a missing map throws, since there
  // is nothing to return a reference to.
  MiniMap& start() {
    StoredKeys::CurrentLevel().set(settings, 1);
    engine::SceneLoader loader(world, library);
    loader.loadScene("Gameplay");
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
    // An icon is made in one frame and placed in the next, so the map needs more than a single
    // frame to settle.
    world.runFrames(3);
    if (!MiniMap::instance) throw std::runtime_error("no mini-map in the gameplay scene");
    return *MiniMap::instance;
  }
  // Runs one frame after the press so the button's effect is in place when the caller checks it.
  void press(const std::string& path) {
    std::string error;
    EXPECT_TRUE(ui.press(find(path), &error)) << path << ": " << error;
    world.runFrames(1);
  }

  engine::AnimationSystem animation{world};
};

TEST_F(ShippedMap, ThePlayersTractorLeadsTheMapAndEveryOtherItemHasItsIcon) {
  MiniMap& map = start();
  ASSERT_TRUE(map.Target);
  EXPECT_EQ(map.Target->name(), "Tractor");
  EXPECT_TRUE(map.Cam && map.Cam->rendersToTexture()) << "the map's camera draws into the map, not the screen";
  int places = 0;
  for (const auto& item : map.AllItems) {
    ASSERT_TRUE(item);
    SCOPED_TRACE(item->object().path());
    // The player is shown by the centre icon and has no icon of its own.
    if (item->isPlayer) continue;
    EXPECT_TRUE(item->ItemTranform) << "an icon";
    // Adds one for each item whose icon number is 2 or higher, which makes up the total of 5 + 2 +
    // 1 + 1 = 9 below.
    places += item->PrefabIndex >= 2;
  }
  EXPECT_EQ(places, 9) << "five trading places, two gas stations, the home silo and the shop";
}

TEST_F(ShippedMap, EveryDestinationButtonChoosesAPlaceOfTheScene) {
  MiniMap& map = start();
  // The level's description is dismissed first, then the large map is opened, because the
  // destination buttons lie inside it.
  press("Canvas/Description/OK");
  press("Canvas/GamePlay/MapButton");
  ASSERT_TRUE(map.isZoom);
  const std::pair<const char*, const char*> buttons[] = {
      {"Silo", "Silo"},       {"Shop", "Shop"},
      {"HomePump", "Home Gas Station"}, {"Pump", "City Gas Station"},
      {"Station", "Railway Station"},   {"OilFactory", "OilFactory"},
      {"WindFactory", "WindFactory"},   {"DairyFarm", "DairyForm"},
      {"Inn", "Inn"},
  };
  // Starts after the map is open, so it holds only what the button presses log.
  engine::LogCapture log;
  for (const auto& [button, place] : buttons) {
    SCOPED_TRACE(button);
    press(std::string("Canvas/GamePlay/LargeMap/Frame/Destinations/") + button);
    ASSERT_TRUE(map.Target2);
    EXPECT_EQ(map.Target2->name(), place);
  }
  EXPECT_FALSE(log.contains("MiniMap", engine::LogLevel::Warning));
  press("Canvas/GamePlay/LargeMap/Frame/Destinations/Close");
  EXPECT_FALSE(map.isZoom);
}

TEST_F(ShippedMap, TheDirectionArrowBobsOverTheMarker) {
  start();
  DirectionalArrow* arrow = DirectionalArrow::instance.get();
  ASSERT_TRUE(arrow);
  ASSERT_TRUE(arrow->animator && arrow->animator->enabled());
  const glm::vec3 marker = GameManager::instance->finishPoint->transform().position();
  EXPECT_NEAR(glm::distance(arrow->transform().position(), marker + glm::vec3(0, 2, 0)), 0, 1e-3);
  engine::Transform& cone = find("DirectionalArrow/Cone").transform();
  // Starting values beyond any real height, so the first sample replaces both.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 120; ++i) {
    world.runFrames(1);
    low = std::min(low, cone.position().y);
    high = std::max(high, cone.position().y);
  }
  // The arrow rests 2 above the marker, so the limits of 1 and 3 let the cone swing less than 1
  // either way, and it has to cover more than 0.5 in all.
  EXPECT_GT(high - low, 0.5f) << "it moves up and down";
  EXPECT_LT(high, marker.y + 3);
  EXPECT_GT(low, marker.y + 1.0f) << "and stays above the marker";
}

}  // namespace
