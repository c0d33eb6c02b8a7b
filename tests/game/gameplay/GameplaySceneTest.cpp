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
#include "game/fields/FieldsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SceneButton.h"
#include "game/input/IButtonAxis.h"
#include "game/navigation/Arrow.h"
#include "game/vehicles/kr_VehicleCamera.h"
#include "packages/vehicle/VehicleInputReader.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs against the real game files through ShippedWorld, so a failure here can mean that a scene
// or template file has to change and not the code.
class ShippedScenes : public ShippedWorld<> {
 protected:
  // Each loader error becomes its own test failure, so one run lists all the problems of a scene.
  // Loading still goes on and the roots are returned, which means callers see follow-up failures
  // after a bad load; the first reported one is usually the cause.
  std::vector<engine::Object*> load(const std::string& scene) {
    engine::SceneLoader loader(world, library);
    std::vector<engine::Object*> roots = loader.loadScene(scene);
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
    return roots;
  }
};

// Templates are spawned by name at run time, so a broken one would otherwise show up only when
// play reaches it. A template that is added to the game needs its name in this list to be covered.
TEST_F(ShippedScenes, TemplatesLoadWithoutProblems) {
  for (const char* name : {"Tractor", "Trailer", "Marker", "AudioController", "SteeringWheel", "Market/Label", "Market/Row",
                           "Market/Cell", "Market/Column", "Market/ProductCell", "Market/Signpost", "Harvester",
                           "MountedCultivator", "DiskCultivator", "Seeder", "Sprayer", "Map/Vehicle",
                           "Map/Trailer", "Map/Place", "Map/Pump", "Map/Home", "Map/Shop"}) {
    SCOPED_TRACE(name);
    engine::SceneLoader loader(world, library);
    // A false result and a list of errors are checked apart, since a template may load and still
    // report a problem with one of its parts.
    EXPECT_TRUE(loader.loadTemplate(name));
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
  }
}

TEST_F(ShippedScenes, TheLevelTableHasEveryKindOfLevel) {
  load("Gameplay");
  GameManager* gm = find("GameManager").getComponent<GameManager>();
  ASSERT_TRUE(gm);
  // The count is asserted, not merely expected: the level numbers used by the other tests of this
  // file run up to 20 and rely on it.
  ASSERT_EQ(gm->levelProperties.size(), 20u);
  // These three flags gather over the whole table. No single level has to have a pick-up, a
  // trailer and a hidden marker; it is enough that some checkpoint somewhere supplies each.
  bool pick = false, trailer = false, hidden = false;
  for (std::size_t i = 0; i < gm->levelProperties.size(); ++i) {
    const LevelProperty& level = gm->levelProperties[i];
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_TRUE(level.startPostion);
    EXPECT_GT(level.levelTime, 0);
    EXPECT_FALSE(level.LevelDiscription.empty());
    // Player is an index into vehciles, so it must be below the size of that list. The cast also
    // turns a negative value into a huge one, which fails the same comparison.
    ASSERT_LT(static_cast<std::size_t>(level.Player), gm->vehciles.size());
    for (const CheckPoint& c : level.CheckPoints) {
      EXPECT_TRUE(c.Point);
      pick |= c.isPick;
      hidden |= !c.isfinishPointActive;
      // A VehicleID of 0 counts here as a checkpoint that brings no vehicle. Any other value
      // indexes vehciles, and the bound is asserted before the element is read on the next line.
      if (c.VehicleID != 0) {
        ASSERT_LT(static_cast<std::size_t>(c.VehicleID), gm->vehciles.size());
        trailer |= gm->vehciles[static_cast<std::size_t>(c.VehicleID)].name == "Trailer";
      }
    }
  }
  EXPECT_TRUE(pick) << "a pick-up checkpoint";
  EXPECT_TRUE(trailer) << "a checkpoint that brings the tipping trailer";
  EXPECT_TRUE(hidden) << "an inactive marker";
  // The addresses of the references are listed so that the loop can test the controller's own
  // members without copying them. An unwired panel in the scene file leaves its reference empty
  // and fails here.
  for (auto* panel : {&gm->GamePlayPanel, &gm->PausePanel, &gm->levelDescriptionPanel, &gm->levelCompletePanel,
                      &gm->levelFailedPanel, &gm->loadingPanel, &gm->BackGroundPanel, &gm->Notificationpanel}) {
    EXPECT_TRUE(*panel);
  }
  EXPECT_TRUE(gm->TotalCash && gm->TimerText && gm->progressbar && gm->vehicleCamera && gm->DayAndNightSel);
  EXPECT_TRUE(gm->Rainparticle && gm->Snowparticle);
}

// The level preparations are fixed by level number: a haul level's trailer must come from its
// first checkpoint (the preparation runs right after it and skips a level without one), and a
// field level must work the first field, the one the field presets act on.
TEST_F(ShippedScenes, HaulLevelsStartWithALoadedTrailerAndFieldLevelsWorkTheFirstField) {
  // Thirteen levels haul something: eleven with counted pieces and two with a heap. The remaining
  // seven, 1, 6, 10, 11, 15, 18 and 20, fall to the field branch below. A level that changes its
  // kind must move between these sets.
  const std::set<int> counted = {3, 4, 7, 8, 9, 12, 13, 14, 16, 17, 19};
  const std::set<int> heap = {2, 5};
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    // Each pass starts from an empty world, and the level number is stored before the scene loads
    // because the controller picks its level from the store. The two frames then let the level
    // start and its preparation run before anything is read.
    world.destroyAll();
    StoredKeys::CurrentLevel().set(settings, n);
    load("Gameplay");
    world.runFrames(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm);
    const LevelProperty& level = gm->leveldata;
    ASSERT_FALSE(level.CheckPoints.empty());
    if (counted.count(n) || heap.count(n)) {
      ASSERT_TRUE(gm->kipper) << "the first checkpoint brings the trailer";
      EXPECT_EQ(level.CheckPoints[0].VehicleID, 1);
      EXPECT_TRUE(level.CheckPoints[0].isPick);
      // The kind of load follows the set: levels 2 and 5 must show a Scale load, the counted ones
      // a Count load. IsEmpty is checked as well, because the right kind could be chosen without
      // the trailer being filled.
      EXPECT_EQ(gm->kipper->materialTypes, heap.count(n) ? kr_Kipper::typesEnum::Scale : kr_Kipper::typesEnum::Count);
      EXPECT_FALSE(gm->kipper->IsEmpty);
      if (counted.count(n)) {
        EXPECT_GE(level.CountRequire, 1) << "a counted load may lose a piece";
      }
      // Parked on open ground: nothing it was spawned into shoves it or knocks its load off
      // while it settles, and the tractor stands where it started.
      world.runFrames(210);
      // Only x and z are compared, since the trailer may sink or rise a little on its wheels while
      // settling. It may drift less than 0.3 units from its checkpoint.
      const glm::vec3 at = gm->kipper->object().transform().position();
      const glm::vec3 point = level.CheckPoints[0].Point->transform().position();
      EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(point.x, point.z)), 0.3f);
      // An up vector with y above 0.99 allows a tilt of about 8 degrees at most, so a trailer
      // leaning on something or lying on its side fails.
      EXPECT_GT(gm->kipper->object().transform().up().y, 0.99f);
      EXPECT_EQ(gm->matCounter, 0);
      const glm::vec3 start = level.startPostion->transform().position();
      const glm::vec3 tractor = gm->ActivePlayer->game_Object().transform().position();
      // The tractor gets a wider margin than the trailer, half a unit, again measured on the
      // ground plane only.
      EXPECT_LT(glm::distance(glm::vec2(start.x, start.z), glm::vec2(tractor.x, tractor.z)), 0.5f);
    } else {
      EXPECT_FALSE(gm->kipper);
      ASSERT_TRUE(gm->fieldManager && !gm->fieldManager->ActiveFields.empty() && gm->fieldManager->ActiveFields[0]);
      // The goal of a field level is its last checkpoint, whatever comes before it. It has to sit
      // on the first active field to within 0.01 units, height included, so moving either object
      // in the scene means moving the other.
      const engine::Object* goal = level.CheckPoints.back().Point.get();
      ASSERT_TRUE(goal);
      EXPECT_LT(glm::distance(goal->transform().position(), gm->fieldManager->ActiveFields[0]->transform().position()), 0.01f);
    }
  }
}

TEST_F(ShippedScenes, ButtonsAndRelaysReachOperationsAndButtonsAreTouchSized) {
  for (const char* scene : {"Gameplay", "Menu"}) {
    SCOPED_TRACE(scene);
    world.destroyAll();
    load(scene);
    for (SceneButton* wired : world.findAll<SceneButton>(true)) {
      // A button that does nothing is an error of its own, so the empty list is tested before the
      // calls are. Relays are not held to this: one may use just its Enter or just its Exit list.
      EXPECT_FALSE(wired->onClick.empty()) << wired->object().path();
      EXPECT_EQ(CheckCalls(wired->onClick, wired->object().path()), 0);
    }
    for (TriggerDetector* relay : world.findAll<TriggerDetector>(true)) {
      EXPECT_EQ(CheckCalls(relay->Enter, relay->object().path()), 0);
      EXPECT_EQ(CheckCalls(relay->Exit, relay->object().path()), 0);
    }
    // The menu's buttons are all thumb-sized; the gameplay HUD keeps its smaller corner buttons.
    const float least = std::string(scene) == "Menu" ? 140 : 120;
    // Both sides must reach the limit. A button of 200 by 100, for instance, passes on width and
    // fails on height in either scene.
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
  // Counting the active sets catches both mistakes at once: none shown leaves the player without
  // controls, and two shown would drive the same axes together. The shown one must also be the
  // first.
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
    // The true argument takes in inactive controls, which is needed because just one set is active
    // here. Several controls may share an axis, as their names collapse in the set, but a missing
    // axis or a third name breaks the equality.
    for (IButtonAxis* control : set->getComponentsInChildren<IButtonAxis>(true)) axes.insert(control->name());
    EXPECT_EQ(axes, (std::set<std::string>{"Horizontal", "Vertical"}));
  }
  ASSERT_TRUE(gm->liftButton && gm->seedButton);
  // These buttons are held to 140 units, more than the 120 asked of the gameplay scene's buttons
  // in general. The paths are part of the check, so renaming an object in the scene breaks this
  // test.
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
    // One relay with this operation in its Enter list is enough. The test looks at the wiring by
    // name and does not drive anything into the water.
    for (const PersistentCall& call : relay->Enter) water |= call.operation == "WaterTriggerEnter";
  }
  EXPECT_TRUE(water);
}

TEST_F(ShippedScenes, TheSecondLevelStartsWithItsGrainTrailerFull) {
  // Level 2 is one of the two heap levels, so a Scale load is expected. The number must be in the
  // store before the scene loads.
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
  // The height of the heap is its y scale, and 1 is the full height. Being active is not enough,
  // as a heap could be shown while flat.
  EXPECT_EQ(heap.transform().localScale().y, 1);
  EXPECT_TRUE(gm->isLevelDescription);

  // Notes of the level show on the scene's message panel.
  int ran = 0;
  // The callback must wait for the press: the panel is open with its text before the click, and
  // afterwards the count is exactly 1 and the panel is closed.
  Notification::Note("Hitch the trailer first", *gm, [&] { ++ran; });
  EXPECT_TRUE(find("Canvas/Notification").activeSelf());
  EXPECT_EQ(find("Canvas/Notification/Frame/Message").getComponent<engine::Text>()->text, "Hitch the trailer first");
  find("Canvas/Notification/Frame/Buttons/Action").getComponent<engine::Button>()->click();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(find("Canvas/Notification").activeSelf()) << "its buttons close it";
}

TEST_F(ShippedScenes, TheVehicleButtonMovesThePlayerIntoTheNearestOtherVehicleAndBack) {
  StoredKeys::CurrentLevel().set(settings, 11);
  load("Gameplay");
  world.runFrames(2);
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->ActivePlayer);
  // Both vehicles are held by reference before the first switch, because ActivePlayer points to
  // another one afterwards and could no longer lead back to the harvester.
  engine::Object& harvester = gm->ActivePlayer->game_Object();
  engine::Object& tractor = find("Machines/Tractor");
  auto* camera = find("Main Camera").getComponent<kr_VehicleCamera>();
  // Joins the three axis names of a vehicle's reader into one string. A vehicle under control
  // gives \"Horizontal/Vertical/Jump\"; a parked one has three empty names and gives just the two
  // slashes.
  auto axes = [](engine::Object& o) {
    auto* reader = o.getComponent<vehicle::VehicleInputReader>();
    return reader->steerAxis + "/" + reader->throttleAxis + "/" + reader->handbrakeAxis;
  };
  ASSERT_EQ(axes(tractor), "//");

  // The parked tractor is nearer the level's harvester than the spare harvester is.
  gm->SwitchVehicle();
  ASSERT_TRUE(gm->ActivePlayer);
  EXPECT_EQ(&gm->ActivePlayer->game_Object(), &tractor);
  // A switch has to move everything that belongs to driving: the input axes, the camera target and
  // the arrow's goal. If the old vehicle kept its axes, one control would steer both machines.
  EXPECT_EQ(axes(tractor), "Horizontal/Vertical/Jump");
  EXPECT_EQ(axes(harvester), "//") << "the harvester is parked";
  EXPECT_EQ(camera->target.get(), &tractor);
  EXPECT_EQ(tractor.getComponentInChildren<Arrow>(true)->target.get(), gm->finishPoint.get());
  EXPECT_EQ(harvester.getComponentInChildren<Arrow>(true)->target.get(), nullptr);
  // The buttons catch up in the controller's frame update and not in the switch itself, so a frame
  // must pass before they are read.
  world.runFrames(1);
  EXPECT_TRUE(find("Canvas/GamePlay/LiftButton").activeSelf()) << "the buttons follow the tractor";
  EXPECT_FALSE(find("Canvas/GamePlay/TaskButton").activeSelf());

  // From the tractor, the nearest other vehicle is the harvester it came from, so a second press
  // undoes the first.
  gm->SwitchVehicle();
  EXPECT_EQ(&gm->ActivePlayer->game_Object(), &harvester);
  EXPECT_EQ(axes(harvester), "Horizontal/Vertical/Jump");
  EXPECT_EQ(axes(tractor), "//");
  world.runFrames(1);
  EXPECT_TRUE(find("Canvas/GamePlay/TaskButton").activeSelf());
}

}  // namespace
