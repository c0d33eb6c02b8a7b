// The machine buttons of the gameplay controller: which of them show for the driven vehicle and
// when they follow it, what the detach, task, horn, storage and AI buttons do, the control-set
// switch, and when the save hook fires.
// The implements and the harvester are small stand-ins that use the hooks as the real ones will.

#include "engine/anim/Animator.h"
#include "engine/assets/Spawn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/machines/MachinesComponents.h"
#include "game/menu/AudioController.h"
#include "game/machines/SeedLabel.h"
#include "game/machines/TractorController.h"
#include "game/machines/kr_Seeder.h"
#include "game/gameplay/GameplayFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace gameplaytest;

/// A harvester: its own work toggle, horn and storage display, and a detach slot an implement
/// may fill.
class TestHarvester : public engine::Component, public IMachineActions {
 public:
  bool working = false;
  int horns = 0, storageShown = 0;
  CommonDelgate deattaching, ai, seed, fuel, storage, horn;
  boolReturnDelatage task;
  void onCreate() override {
    // The toggle flips the flag and returns its new value. The hooks are set in onCreate, so they
    // are in place before the controller first looks at the vehicle; detach, AI, seed and fuel
    // stay empty.
    task.set(*this, [this] { return working = !working; });
    horn.set(*this, [this] { ++horns; });
    storage.set(*this, [this] { ++storageShown; });
  }
  CommonDelgate& Deattaching() override { return deattaching; }
  CommonDelgate& AIDelegate() override { return ai; }
  CommonDelgate& SeedChangerDelegate() override { return seed; }
  CommonDelgate& FuelDelegate() override { return fuel; }
  CommonDelgate& StorageAmountDelegate() override { return storage; }
  CommonDelgate& HornDelegate() override { return horn; }
  boolReturnDelatage& TaskCheckDelegate() override { return task; }
};

/// An implement that hitches to a machine's hooks and, when its detach hook runs, clears them
/// and asks the hub for a refresh, in the order the implements do.
class TestImplement : public engine::Component {
 public:
  bool working = false;
  // The hub is kept as a reference that can become empty, because the implement may be detached
  // after the controller has gone.
  engine::Ref<GameManager> hub;

  // The hooks are filled first and the hub is refreshed afterwards, since the refresh is what
  // reads them into the hub's buttons. OnAttachment comes last and lets a pick-up checkpoint count
  // as reached. The machine is captured by reference and must outlive the hitch.
  void Hitch(IMachineActions& machine, GameManager& gm) {
    hub.reset(&gm);
    machine.Deattaching().set(*this, [this, &machine] { Detach(machine); });
    machine.TaskCheckDelegate().set(*this, [this] { return working = !working; });
    gm.checkDetachingStatus();
    gm.checktaskStatus();
    gm.OnAttachment();
  }
  void Detach(IMachineActions& machine) {
    // Clearing must come before the refresh; the other way round the hub would still find both
    // hooks and keep the buttons on screen. The task slot is emptied whoever filled it, even a
    // machine with its own toggle.
    machine.Deattaching().clear();
    machine.TaskCheckDelegate().clear();
    if (GameManager* gm = hub.get()) {
      gm->checkDetachingStatus();
      gm->checktaskStatus();
    }
  }
};

// These are indexes into vehciles. The fixture's scene already has three entries, 0 to 2, and the
// constructor below appends these two in this order.
inline constexpr int kMachineTractor = 3;
inline constexpr int kHarvester = 4;

class Hub : public GameplayTest {
 protected:
  // The component types are registered and the templates written before any level begins, as a
  // template's components are looked up by type name when it is spawned.
  Hub() {
    registerMachinesComponents(library.components());
    library.components().registerComponent<TestHarvester>("TestHarvester");
    assets.write("templates/MachineTractor.json", R"({"name": "MachineTractor", "tag": "Vehicle",
      "components": [{"type": "RigidBody"}, {"type": "TestVehicle"}, {"type": "TractorController"},
                     {"type": "Animator", "fields": {"parameters": [{"name": "LiftUp"}]}}]})");
    assets.write("templates/Harvester.json", R"({"name": "Harvester", "tag": "Vehicle",
      "components": [{"type": "RigidBody"}, {"type": "TestVehicle"}, {"type": "TestHarvester"}]})");
    gm->vehciles.push_back({"MachineTractor"});
    gm->vehciles.push_back({"Harvester"});
    // Shown at first, so that hiding them at the start is seen.
    gm->DetachingButton = &world.createObject("Detach").addComponent<engine::Button>();
    gm->taskButton = &world.createObject("Task").addComponent<engine::Button>();
    gm->liftButton = &world.createObject("Lift").addComponent<engine::Button>();
    gm->seedButton = &world.createObject("Seed").addComponent<engine::Button>();
    gm->hornButton = &world.createObject("Horn").addComponent<engine::Button>();
    gm->storageButton = &world.createObject("Storage").addComponent<engine::Button>();
    // The label sits under the seed button, with SeedLabel on the same object as the text it fills
    // in.
    seedLabel = &world.createObject("Label", &gm->seedButton->object().transform()).addComponent<engine::Text>();
    seedLabel->object().addComponent<SeedLabel>();
  }

  void beginOn(int vehicle) {
    // A pick-up checkpoint, then a marker to drive to.
    LevelProperty level = levelOf({checkpoint({0, 0, 20}, true, true), checkpoint({0, 0, 60}, true)});
    // The vehicle has to be chosen before begin, because the braces copy the level into a new
    // list.
    level.Player = vehicle;
    begin({level});
  }
  bool detachShown() const { return gm->DetachingButton->object().activeSelf(); }
  bool taskShown() const { return gm->taskButton->object().activeSelf(); }
  bool liftShown() const { return gm->liftButton->object().activeSelf(); }
  bool seedShown() const { return gm->seedButton->object().activeSelf(); }
  /// Which machine buttons show, as letters: Detach, Task, Seed, Horn, sTorage.
  std::string shown() const {
    // The letters always come in the order of the table below, so the expected strings must follow
    // it: \"THt\" and never \"HTt\". The lift and AI buttons are not part of it.
    std::string on;
    const std::pair<char, engine::Ref<engine::Button>> buttons[] = {{'D', gm->DetachingButton}, {'T', gm->taskButton},
                                                                     {'S', gm->seedButton}, {'H', gm->hornButton},
                                                                     {'t', gm->storageButton}};
    for (const auto& [letter, button] : buttons) {
      if (button->object().activeSelf()) on += letter;
    }
    return on;
  }
  engine::Text* seedLabel = nullptr;
  IMachineActions& machine() { return *player().game_Object().getComponent<IMachineActions>(); }
  TestImplement& implement() { return world.createObject("Seeder").addComponent<TestImplement>(); }
  // Asks whether the click sound was started since the last call, then stops it so that the next
  // call reports a new press only. Without a controller the answer is false.
  bool clicked() {
    bool playing = AudioController::Instance && AudioController::Instance->ButtonClick->isPlaying();
    if (playing) AudioController::Instance->ButtonClick->stop();
    return playing;
  }
};

TEST_F(Hub, AtLevelStartEachButtonShowsExactlyWhenTheVehicleOffersItsHook) {
  struct Case {
    const char* what;
    int vehicle;
    bool detach, task;
  };
  const Case cases[] = {
      {"a vehicle without machine hooks", kTractor, false, false},
      {"a tractor with nothing hitched", kMachineTractor, false, false},
      {"the harvester, with its own work", kHarvester, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // buildScene replaces the scene and with it gm, so the vehicle list and the buttons from the
    // constructor have to be set again for each case. New buttons are active, which makes a button
    // that must hide a real check.
    buildScene();
    gm->vehciles = {{"Tractor"}, {"Trailer"}, {"Tractor"}, {"MachineTractor"}, {"Harvester"}};
    gm->DetachingButton = &world.createObject("Detach").addComponent<engine::Button>();
    gm->taskButton = &world.createObject("Task").addComponent<engine::Button>();
    beginOn(c.vehicle);
    EXPECT_EQ(detachShown(), c.detach);
    EXPECT_EQ(taskShown(), c.task);
    // Actions is filled for both machines, even for the bare tractor whose hooks are empty. Having
    // the interface and offering a hook are different things.
    EXPECT_EQ(static_cast<bool>(gm->Actions), c.vehicle != kTractor);
  }
}

TEST_F(Hub, HitchingShowsBothButtonsAndTheDetachButtonHidesThemAgain) {
  beginOn(kMachineTractor);
  TestImplement& seeder = implement();
  seeder.Hitch(machine(), *gm);
  EXPECT_TRUE(detachShown());
  EXPECT_TRUE(taskShown());
  EXPECT_EQ(gm->incr, 2) << "the pick-up checkpoint is passed by the hitch";

  gm->AttachmentMachine();
  EXPECT_TRUE(clicked());
  EXPECT_FALSE(detachShown());
  EXPECT_FALSE(taskShown());
  // The press ran the implement's own detach, which emptied the slot on the machine. Hidden
  // buttons alone would not prove that, as they could be hidden without a detach.
  EXPECT_FALSE(machine().Deattaching());

  gm->AttachmentMachine();
  EXPECT_TRUE(clicked()) << "nothing left to detach: only the click";
}

TEST_F(Hub, OnTheHarvesterTheDetachButtonOnlyClicksAndADetachClearsTheTaskSlot) {
  beginOn(kHarvester);
  auto& harvester = *player().game_Object().getComponent<TestHarvester>();
  TestImplement& trolley = implement();
  trolley.Hitch(harvester, *gm);
  EXPECT_TRUE(detachShown());

  gm->AttachmentMachine();
  EXPECT_TRUE(clicked());
  // The slot is still filled, so the press did not run the hook. The detach that follows is called
  // on the implement directly for this reason.
  EXPECT_TRUE(harvester.deattaching) << "the detach button acts on tractors only";

  trolley.Detach(harvester);
  EXPECT_FALSE(detachShown());
  EXPECT_FALSE(taskShown()) << "the implement cleared the slot the harvester's own toggle was in";
}

TEST_F(Hub, TheAIButtonFollowsTheVehiclesOwnHookAndFiresWhatItHoldsNow) {
  gm->aiButton = &world.createObject("AI").addComponent<engine::Button>();
  beginOn(kHarvester);
  auto& harvester = *player().game_Object().getComponent<TestHarvester>();
  // The button is looked up anew at each call, so the same lambda serves before and after the hook
  // changes.
  const auto aiShown = [&] { return gm->aiButton->object().activeSelf(); };
  frame();
  EXPECT_FALSE(aiShown());

  // Armed with no refresh of the hub's copies, as the harvester arms it on a ripe field; each run
  // swaps it for the other, as the AI driver's start and stop do.
  int starts = 0, stops = 0;
  // The two functions hand over to each other: start counts and installs stop, and stop counts and
  // installs start again. Counting comes before the set call, because that call replaces the
  // function being run. They refer to locals of this test, so the hook is cleared before the end.
  std::function<void()> start = [&] {
    ++starts;
    harvester.ai.set(harvester, [&] {
      ++stops;
      harvester.ai.set(harvester, start);
    });
  };
  harvester.ai.set(harvester, start);
  frame();
  EXPECT_TRUE(aiShown());
  EXPECT_TRUE(gm->AIControllerDelegate.empty()) << "the copy stays as the last refresh left it";
  // The hub's copy is empty at this point, so these presses can only work by reading the vehicle's
  // current hook. Three presses run start, stop and start, which gives 2 starts and 1 stop.
  gm->AIMachine();
  gm->AIMachine();
  gm->AIMachine();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(clicked());

  harvester.ai.clear();
  frame();
  EXPECT_FALSE(aiShown());
}

TEST_F(Hub, TheTaskButtonTogglesTheWorkAndTwoPressesLeaveItAsItWas) {
  beginOn(kMachineTractor);
  gm->StartStopMachine();
  EXPECT_TRUE(clicked()) << "no toggle: only the click";

  TestImplement& seeder = implement();
  seeder.Hitch(machine(), *gm);
  // Two presses must return the work to where it was. This also shows that one press runs the
  // toggle once, since a double run would leave it off after the first.
  gm->StartStopMachine();
  EXPECT_TRUE(seeder.working);
  gm->StartStopMachine();
  EXPECT_FALSE(seeder.working);
  EXPECT_TRUE(clicked());
}

TEST_F(Hub, TheLiftButtonShowsOnTractorsAndLiftsTheirImplementUpAndDown) {
  struct Case {
    const char* what;
    int vehicle;
    bool lift;
  };
  for (const Case& c : {Case{"a vehicle without machine hooks", kTractor, false}, Case{"a tractor", kMachineTractor, true},
                        Case{"the harvester", kHarvester, false}}) {
    SCOPED_TRACE(c.what);
    // The reference is saved before buildScene, which makes a new controller, and is then handed
    // to that one.
    engine::Ref<engine::Button> button = gm->liftButton;
    buildScene();
    gm->vehciles = {{"Tractor"}, {"Trailer"}, {"Tractor"}, {"MachineTractor"}, {"Harvester"}};
    gm->liftButton = button;
    // The button begins in the opposite state to the expected one, so it passes only if the level
    // start really sets it.
    button->object().setActive(!c.lift);
    beginOn(c.vehicle);
    EXPECT_EQ(liftShown(), c.lift);
    gm->LiftingCultivator();
    EXPECT_TRUE(clicked()) << "on any vehicle the press clicks";
    // A vehicle without an animator gives null here and the block is skipped; for it, the click
    // above is the whole effect of the press.
    if (auto* lift = player().game_Object().getComponent<engine::Animator>()) {
      EXPECT_TRUE(lift->getBool(TractorController::kLiftUp));
      gm->LiftingCultivator();
      EXPECT_FALSE(lift->getBool(TractorController::kLiftUp)) << "two presses: down again";
    }
  }
}

TEST_F(Hub, TheSeedButtonShowsWhileASeederRidesCyclesItsCropAndShowsIt) {
  beginOn(kMachineTractor);
  EXPECT_FALSE(seedShown());

  // A seeder mounted on the tractor hands over its toggle and its selector, as its hitch does.
  auto& seeder = world.createObject("Seeder", &player().game_Object().transform()).addComponent<kr_Seeder>();
  frame();
  // The seeder's delegates are copied into the machine's slots, which changes nothing on screen
  // until checktaskStatus makes the hub read them.
  machine().TaskCheckDelegate() = seeder.TaskDelegate;
  machine().SeedChangerDelegate() = seeder.SeedChangerDelegate;
  gm->checktaskStatus();
  ASSERT_TRUE(seedShown());
  frame();
  EXPECT_EQ(seedLabel->text, "Wheat");
  // The seeder starts on Wheat, so three presses go through Corn and Rice and return to it. The
  // label follows in its frame update, hence the frame after each press.
  for (const char* crop : {"Corn", "Rice", "Wheat"}) {
    gm->ChangeSeed();
    EXPECT_TRUE(clicked());
    frame();
    EXPECT_EQ(seedLabel->text, crop);
  }

  machine().SeedChangerDelegate().clear();
  gm->checktaskStatus();
  EXPECT_FALSE(seedShown());
  gm->ChangeSeed();
  EXPECT_TRUE(clicked()) << "no selector: only the click";
}

TEST_F(Hub, EachMachineButtonShowsWhileItsHookIsOfferedAndFollowsAChangeOfVehicle) {
  beginOn(kMachineTractor);
  EXPECT_EQ(shown(), "H") << "a bare tractor offers its horn only";
  engine::Object& tractor = player().game_Object();

  // A seeder mounted on the tractor: its detach, its work and its selector.
  TestImplement& seeder = implement();
  // An empty function is enough, because a button shows for a filled slot whatever the slot does.
  // It is set before the hitch so that the refresh inside Hitch finds it.
  machine().SeedChangerDelegate().set(seeder, [] {});
  seeder.Hitch(machine(), *gm);
  EXPECT_EQ(shown(), "DTSH");

  // The player takes the harvester: the buttons follow on the next frame, with no hitch.
  engine::Object& harvester = *engine::spawnTemplate(world, "Harvester");
  gm->ActivePlayer.reset(harvester.getComponent<IVehicleInput>());
  frame();
  EXPECT_EQ(shown(), "THt");
  gm->ActivePlayer.reset(tractor.getComponent<IVehicleInput>());
  frame();
  // The tractor kept its hooks while it was not driven, so all four buttons return without another
  // hitch.
  EXPECT_EQ(shown(), "DTSH");

  seeder.Detach(machine());
  // Detach empties only the detach and task slots. The selector has to be cleared apart, and
  // because that happens after Detach's own refresh, one more is needed.
  machine().SeedChangerDelegate().clear();
  gm->checktaskStatus();
  EXPECT_EQ(shown(), "H");
}

TEST_F(Hub, TheHornAndStorageButtonsFireTheDrivenMachinesHooksAndAlwaysClick) {
  beginOn(kHarvester);
  auto& harvester = *player().game_Object().getComponent<TestHarvester>();
  gm->PlayHorn();
  EXPECT_TRUE(clicked());
  gm->ShowStorage();
  EXPECT_TRUE(clicked());
  gm->ShowStorage();
  // One horn press and two storage presses were made, so unequal counts show that neither button
  // fires the other's hook.
  EXPECT_EQ(harvester.horns, 1);
  EXPECT_EQ(harvester.storageShown, 2);

  harvester.horn.clear();
  harvester.storage.clear();
  // Clearing a slot on the vehicle does not hide its button by itself; the refresh brings the hub
  // up to date. Only the work toggle is left, hence \"T\".
  gm->checktaskStatus();
  EXPECT_EQ(shown(), "T");
  gm->PlayHorn();
  EXPECT_TRUE(clicked()) << "no horn: only the click";
  EXPECT_EQ(harvester.horns, 1);
}

TEST_F(Hub, TheSwitchButtonCyclesTheControlSetsAndWrapsToTheFirst) {
  engine::Object* sets[3];
  // All three sets are created active, and the level start has to switch off all but the first.
  for (int i = 0; i < 3; ++i) {
    sets[i] = &world.createObject("Controls" + std::to_string(i));
    gm->Controls.emplace_back(sets[i]);
  }
  // The scene left two sets on: the start makes the first the one.
  beginOn(kMachineTractor);
  auto activeSets = [&] {
    std::string on;
    for (engine::Object* s : sets) on += s->activeSelf() ? '1' : '0';
    return on;
  };
  EXPECT_EQ(activeSets(), "100");
  // The advert count is taken after the level start, so the check at the end covers the three
  // presses alone.
  const int adverts = ads->interstitialCount();
  for (const char* expected : {"010", "001", "100"}) {
    gm->SwitchControl();
    EXPECT_EQ(activeSets(), expected);
    EXPECT_TRUE(clicked());
  }
  EXPECT_EQ(gm->switchControlCounter, 0);
  EXPECT_EQ(ads->interstitialCount(), adverts + 3);

  // With an empty list there is no next set to step to, and wrapping by the list's size must not
  // be tried.
  gm->Controls.clear();
  gm->SwitchControl();
  EXPECT_TRUE(clicked()) << "no sets: the press only clicks";
}

TEST_F(Hub, TheSaveHookFiresOnPauseAtTheLevelsEndAndWhenTheControllerGoes) {
  int saves = 0;
  engine::Object& saver = world.createObject("Saver");
  auto& owner = saver.addComponent<TestImplement>();
  // The lambda reads gm when it is called and not when it is written. The second call therefore
  // joins the controller that buildScene has made by then.
  auto join = [&] { gm->SaveDataDelegate.join(owner, [&saves] { ++saves; }); };

  join();
  beginOn(kMachineTractor);
  EXPECT_EQ(saves, 0);
  gm->OnClickPause();
  EXPECT_EQ(saves, 1);
  // Resuming does not save, since the pause has already done so.
  gm->OnClickResume();
  EXPECT_EQ(saves, 1);
  gm->ShowLevelFaild();
  EXPECT_EQ(saves, 2) << "a failed level";
  gm->ShowLevelFaild();
  EXPECT_EQ(saves, 2) << "a failure already shown saves nothing more";

  // The count goes from 2 to 3 because the old controller saves once as it goes, although its
  // level had already failed. The new controller has been joined but has not saved yet.
  buildScene();
  join();
  // A level without checkpoints has nothing left to reach, so it completes by itself within the
  // two seconds that follow, adding the fourth save.
  begin({levelOf({})});
  EXPECT_EQ(saves, 3) << "the controller that went saved";
  seconds(2);
  EXPECT_TRUE(active(gm->levelCompletePanel));
  EXPECT_EQ(saves, 4) << "a completed level";

  // Quitting saves at once. The controller is then destroyed, which would normally save as well,
  // so it must remember the quit and leave the count at 5.
  gm->OnApplicationQuit();
  EXPECT_EQ(saves, 5);
  world.destroy(gm->object());
  frame();
  EXPECT_EQ(saves, 5) << "saved once for the quit";
}

}  // namespace
