// The implements at work: the cultivators plough, the seeder sows its chosen crop, the sprayer
// sprays, each only while its task runs, with its trails, sounds and effects following the task;
// the disk cultivator's own start-up; the older blade carriers.

#include "MachinesFixture.h"

#include "engine/physics/RigidBody.h"
#include "game/machines/Cultivator.h"
#include "game/machines/DiskCultivator.h"
#include "game/machines/jointCultivator.h"
#include "game/machines/kr_Cultivator.h"
#include "game/machines/kr_Seeder.h"
#include "game/machines/kr_SprayMachine.h"
#include "game/vehicles/kr_WheelCollider.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace machinestest;

// Drives the implements by hand: a test creates one, gives it the trails, sounds or effects it
// needs, runs a frame so its start-up happens, flips its task and passes colliders straight to its
// trigger handler. What the work did is then read from the tile, the manager's counters and the
// message note. Anything start-up is to find must be set before that first frame. Most tests need
// no tractor; the sprayer's unhitching test brings in a real hook, and the disk cultivator's tow
// test sets its attacher directly.
class Implements : public MachinesTest {
 protected:
  template <class T>
  T& implement(const std::string& name) {
    return world.createObject(name).addComponent<T>();
  }
  /// A seeded tile that was never ploughed: its crop is up.
  MainTile& seededCrop(CreateField& field, std::size_t i) {
    // Seeding comes before Planting, which brings up the crop that was just sown. The tile is left
    // unploughed, so a cultivator has reason to work on it.
    MainTile& t = tile(field, i);
    t.Seeding(PlantsName::Wheat);
    t.Planting();
    return t;
  }
};

TEST_F(Implements, BothCultivatorsPloughOnlyWhileWorkingAndPassPloughedTilesSilently) {
  // The mounted cultivator hears tiles on its own trigger, the disk cultivator through its
  // working trigger's relay; the rule is the same.
  struct Kind {
    const char* what;
    // The two implements differ in how a tile reaches them and how their task is flipped, so both
    // are reduced to a pair of callables and one loop can state the rule once.
    std::function<void(engine::Collider&)> meet;
    std::function<bool()> toggle;
  };
  auto& mounted = implement<kr_Cultivator>("Cultivator");
  auto& disk = implement<DiskCultivator>("DiskCultivator");
  frame();
  const Kind kinds[] = {
      {"mounted", [&](engine::Collider& c) { mounted.onTriggerEnter(c); }, [&] { return mounted.TaskDelegate(); }},
      {"disk", [&](engine::Collider& c) { disk.Receiver2(c); }, [&] { return disk.Task(); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    // The count of 1 expected below is the same on both passes, so a tile ploughed by the first
    // implement must not carry over into the second pass.
    CreateField& field = makeField(4);
    MainTile& bare = tile(field, 0);
    k.meet(patch(bare));
    EXPECT_FALSE(bare.isPlough) << "the task is stopped";

    ASSERT_TRUE(k.toggle());
    MainTile& crop = seededCrop(field, 1);
    k.meet(patch(crop));
    EXPECT_TRUE(crop.isPlough);
    EXPECT_FALSE(crop.isSeeded);
    EXPECT_FALSE(crop.Temp) << "the crop is ploughed under";
    EXPECT_EQ(counted(manager->incrs), 1);

    // Ploughed and sown again: the tile would refuse with a message, but is passed over.
    crop.Seeding(PlantsName::Rice);
    // An earlier message is cleared first, so that the empty note below speaks for the next two
    // contacts alone.
    closeNote();
    k.meet(patch(crop));
    // Tagged like a tile's patch but with no tile behind it: the handler has to cope with finding
    // none.
    k.meet(collider("Patch", "FieldPatch"));
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(crop.isSeeded);
    EXPECT_EQ(counted(manager->incrs), 1);
    ASSERT_FALSE(k.toggle());
  }
}

TEST_F(Implements, TheMountedCultivatorsTaskShowsItsTrailsAnimatesAndPlaysItsSound) {
  auto& c = implement<kr_Cultivator>("Cultivator");
  // The animator is given the parameter that the task will set, and it is in place before
  // start-up.
  engine::Animator& anim = animator(c.object(), {kr_Cultivator::kIsTask});
  c.skider = &trail(c.object());
  c.skider2 = &trail(c.object(), "Dust");
  // Switched on beforehand, so the check after the frame passes only if start-up hides it.
  c.skider2->setActive(true);
  c.ploughingSound = &sound(c.object(), "plough");
  // The task reaches the animator through this event, which finds the method by its name as text.
  // Renaming AnimationPlay without changing such entries would break the link.
  c.AnimationAction.push_back({&c, "AnimationPlay", ""});
  frame();
  EXPECT_FALSE(c.skider2->activeSelf()) << "hidden before the work starts";
  ASSERT_TRUE(c.TaskDelegate) << "handed to the hitch before the first frame";

  // The delegate returns the state it has just entered: true on starting, false on stopping.
  EXPECT_TRUE(c.TaskDelegate());
  EXPECT_TRUE(c.skider->activeSelf() && c.skider2->activeSelf());
  EXPECT_TRUE(anim.getBool(kr_Cultivator::kIsTask));
  EXPECT_TRUE(c.ploughingSound->isPlaying());
  EXPECT_FALSE(c.TaskDelegate());
  EXPECT_FALSE(c.skider->activeSelf() || c.skider2->activeSelf());
  EXPECT_FALSE(anim.getBool(kr_Cultivator::kIsTask));
  EXPECT_FALSE(c.ploughingSound->isPlaying());
}

TEST_F(Implements, TheDiskCultivatorSkipsTheTrailerStartUpAndParksAfterTwoSeconds) {
  engine::Object& o = world.createObject("Disk");
  auto& body = o.addComponent<engine::RigidBody>();
  // Without gravity the body does not fall while the test waits for it to park.
  body.useGravity = false;
  auto& hook = world.createObject("Hook", &o.transform()).addComponent<engine::BoxCollider>();
  hook.isTrigger = true;
  // Disabled at first, so finding it enabled later proves that parking switched it on.
  hook.setEnabled(false);
  auto& disk = o.addComponent<DiskCultivator>();
  disk._Hukcolider = &hook;
  engine::Object& left = world.createObject("WheelL", &o.transform());
  // One wheel stands on the left, so a start-up that sorted wheels by side would have something to
  // put in the left list. Both lists staying empty shows that step was skipped.
  left.transform().setLocalPosition({-1, 0, 0});
  disk.wheels.push_back({&left.addComponent<kr_WheelCollider>(), &world.createObject("ModelL", &o.transform())});
  disk.Skiders = {&trail(o), &trail(o, "Dust")};
  disk.Skiders[1]->setActive(true);
  frame();
  EXPECT_TRUE(disk.leftWheelColliders.empty() && disk.rightWheelColliders.empty());
  EXPECT_FALSE(disk.Skiders[1]->activeSelf());
  // The two waits bracket the moment of parking: nothing has changed at 1.75 s, and by 2.25 s the
  // body is parked, well short of 3 s.
  seconds(1.75);
  EXPECT_FALSE(body.isKinematic);
  EXPECT_FALSE(hook.enabled());
  seconds(0.5);
  EXPECT_TRUE(body.isKinematic) << "parked 2 s after its start, not 3";
  EXPECT_TRUE(hook.enabled());

  ASSERT_TRUE(disk.Task());
  EXPECT_TRUE(disk.Skiders[0]->activeSelf() && disk.Skiders[1]->activeSelf());
}

TEST_F(Implements, ATowedDiskCultivatorWithoutABodyStepsWithoutTouchingOne) {
  engine::Object& o = world.createObject("Disk");
  auto& disk = o.addComponent<DiskCultivator>();
  engine::Object& wheel = world.createObject("Wheel", &o.transform());
  disk.wheels.push_back({&wheel.addComponent<kr_WheelCollider>(), &world.createObject("Model", &o.transform())});
  auto& tow = world.createObject("Tow").addComponent<FakeVehicle>();
  // Full throttle and forward speed make the steps below run as if the tow were really being
  // driven.
  tow.throttle = 1;
  tow.signedSpeed = 2;
  frame();
  // Set directly, without a hook contact, so the implement counts as towed though no hitching took
  // place.
  disk.Attacher.reset(&tow);
  // Fifty steps make one second under tow; the five after release cover the untowed case. The body
  // reference has to stay null through both.
  world.runFrames(50, 0.02);
  EXPECT_FALSE(disk.m_rigidBody);
  disk.Attacher.reset();
  world.runFrames(5, 0.02);
  EXPECT_FALSE(disk.m_rigidBody);
}

TEST_F(Implements, TheSeedSelectorCyclesCornRiceWheat) {
  auto& seeder = implement<kr_Seeder>("Seeder");
  EXPECT_TRUE(seeder.TaskDelegate) << "handed to the hitch at creation";
  EXPECT_FALSE(seeder.SeedChangerDelegate);
  frame();
  ASSERT_TRUE(seeder.SeedChangerDelegate) << "and the selector before the first frame";
  // Four presses for three crops: the fourth must come back to corn.
  for (PlantsName expected : {PlantsName::Corn, PlantsName::Rice, PlantsName::Wheat, PlantsName::Corn}) {
    seeder.SeedChangerDelegate();
    EXPECT_EQ(seeder.SeedingProducts, expected);
  }
}

TEST_F(Implements, TheSeederSowsItsCropOnlyWhileWorkingAndLeavesSownTilesAlone) {
  auto& seeder = implement<kr_Seeder>("Seeder");
  seeder.skider = &trail(seeder.object());
  seeder.SeedingSound = &sound(seeder.object(), "seeding");
  frame();
  CreateField& field = makeField(4);
  seeder.onTriggerEnter(patch(tile(field, 0)));
  EXPECT_FALSE(tile(field, 0).isSeeded) << "the task is stopped";

  // The first press selects corn, which the sown tile records as PlantIndex 2.
  seeder.SeedChangerDelegate();  // corn
  ASSERT_TRUE(seeder.TaskDelegate());
  EXPECT_TRUE(seeder.skider->activeSelf());
  EXPECT_TRUE(seeder.SeedingSound->isPlaying());
  seeder.onTriggerEnter(patch(tile(field, 0)));
  EXPECT_TRUE(tile(field, 0).isSeeded);
  EXPECT_EQ(tile(field, 0).PlantIndex, 2);

  // With rice selected, sowing again would change the index; it stays 2 and the count stays 1.
  seeder.SeedChangerDelegate();  // rice
  seeder.onTriggerEnter(patch(tile(field, 0)));
  EXPECT_EQ(tile(field, 0).PlantIndex, 2) << "a sown tile keeps its crop";
  EXPECT_EQ(counted(manager->incrs2), 1);
  // A patch without a tile must simply be passed over, even while the seeder works.
  seeder.onTriggerEnter(collider("Patch", "FieldPatch"));

  EXPECT_FALSE(seeder.TaskDelegate());
  EXPECT_FALSE(seeder.skider->activeSelf());
  EXPECT_FALSE(seeder.SeedingSound->isPlaying());
}

TEST_F(Implements, TheSprayerCountsATileOnceAndStopsWithItsTask) {
  auto& sprayer = implement<kr_SprayMachine>("Sprayer");
  sprayer.Effects = &effect(sprayer.object());
  sprayer.SparyAudio = &sound(sprayer.object(), "spraying");
  frame();
  EXPECT_FALSE(sprayer.Effects->isPlaying()) << "the scene's effect is stopped at the start";
  CreateField& field = makeField(4);
  sprayer.onTriggerEnter(patch(tile(field, 0)));
  EXPECT_FALSE(tile(field, 0).isSpray) << "the task is stopped";

  ASSERT_TRUE(sprayer.TaskDelegate());
  EXPECT_TRUE(sprayer.Effects->isPlaying() && sprayer.SparyAudio->isPlaying());
  sprayer.onTriggerEnter(patch(tile(field, 0)));
  sprayer.onTriggerEnter(patch(tile(field, 0)));
  sprayer.onTriggerEnter(patch(tile(field, 1)));
  EXPECT_EQ(counted(manager->incrs4), 2) << "the same tile twice counts once";
  // Two tiles are sprayed in a field of four, yet the bar reads 2/3 and not 2/4: it is not
  // measured against the number of tiles.
  EXPECT_NEAR(bar(), 2.f / 3, 1e-6f);
}

TEST_F(Implements, UnhitchingARunningSprayerStopsItsSprayAndSound) {
  engine::Collider& hook = tractorHook();
  auto& sprayer = implement<kr_SprayMachine>("Sprayer");
  sprayer.Effects = &effect(sprayer.object());
  sprayer.SparyAudio = &sound(sprayer.object(), "spraying");
  frame();
  // The hook is handed over directly in place of a physics contact. Hitching gives the tractor the
  // delegates used below.
  sprayer.FixedReciver(hook);
  ASSERT_TRUE(sprayer.isAttached);
  IMachineActions& tractor = *hook.object().getComponentInParent<IMachineActions>();
  // The first call fetches the delegate and the second runs it, which starts the spray from the
  // tractor's side.
  ASSERT_TRUE(tractor.TaskCheckDelegate()());
  ASSERT_TRUE(sprayer.Effects->isPlaying());

  // The task is still running here, so stopping the effect and the sound is left to the detaching
  // itself.
  tractor.Deattaching()();
  EXPECT_FALSE(sprayer.isAttached);
  EXPECT_FALSE(sprayer.Effects->isPlaying());
  EXPECT_FALSE(sprayer.SparyAudio->isPlaying());
  EXPECT_FALSE(tractor.TaskCheckDelegate());
}

TEST_F(Implements, TheOlderCarriersCopyTheirBladesAndRemoveOnlyTheLastCopy) {
  auto& cultivator = implement<Cultivator>("Cultivator");
  auto& joint = implement<jointCultivator>("JointCultivator");
  engine::Object& blades = world.createObject("Blades");
  cultivator.Blades = &blades;
  joint.Skiter = &blades;
  struct Kind {
    const char* what;
    engine::Component& owner;
    std::function<void(bool)> task;
  };
  const Kind kinds[] = {{"Cultivator", cultivator, [&](bool on) { cultivator.Task(on); }},
                        {"jointCultivator", joint, [&](bool on) { joint.task(on); }}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    // With no child on the owner yet, switching on must do nothing rather than fail.
    k.task(true);
    EXPECT_EQ(k.owner.transform().childCount(), 0u) << "no first child to put them under";
    // This becomes the owner's first child, and so the parent of the copies.
    engine::Transform& under = world.createObject("Frame", &k.owner.transform()).transform();
    k.task(true);
    k.task(true);
    ASSERT_EQ(under.childCount(), 2u);
    // Two copies were made but one is remembered: the first stop takes the count from 2 to 1, and
    // the second finds nothing left to remove.
    k.task(false);
    // The children are counted after a frame, so that a removal finished during the frame is seen.
    frame();
    ASSERT_EQ(under.childCount(), 1u) << "only the last copy goes";
    k.task(false);
    frame();
    EXPECT_EQ(under.childCount(), 1u);
  }

  // The blade carrier follows its target, 7.5 m above it unless told otherwise.
  engine::Object& target = world.createObject("Target");
  target.transform().setPosition({3, 0, -2});
  // Set after the loop, so the frames above also ran with no target. The position becomes the
  // target's x and z with 7.5 added to its height of 0.
  cultivator.target = &target;
  frame();
  EXPECT_EQ(cultivator.transform().position(), glm::vec3(3, 7.5f, -2));
}

}  // namespace
