// The tractor's and the harvester's machine controllers: the lift, the horn, the harvester's own
// work, what its header and side triggers do with what they meet, its offer of the AI driver,
// and its grain tank filling from the field and emptying into a carrier beside its pipe.

#include "MachinesFixture.h"

#include "game/cargo/Trolly.h"
#include "game/input/FuelSystem.h"
#include "game/machines/HarvesterController.h"
#include "game/world/kr_VehichleAI.h"

#include <gtest/gtest.h>

namespace {

using namespace machinestest;
using engine::Animator;

// Exercises the tractor's and harvester's controllers without real driving: a fake vehicle
// supplies throttle, speed and the AI flag, and the tests call the trigger receivers themselves.
// For the harvester, a tile passed to the header may fill the tank, and a trailer passed to the
// side trigger moves the pipe and, if it is a carrier with room for the same product, lets grain
// flow on later physics steps. The helper that builds a harvester also runs its first frame, so
// start-up is over when a test gets it. The shared vehicle and animator pointers then refer to
// that newest harvester.
class Controllers : public MachinesTest {
 protected:
  /// A harvester standing on its vehicle, with its animation controller, horn and trails.
  HarvesterController& harvester() {
    // A further call builds another harvester and leaves the earlier one in the world. Tests that
    // loop over cases rely on this to begin with a stopped task and an empty tank.
    engine::Object& h = world.createObject("Harvester");
    vehicle = &h.addComponent<FakeVehicle>();
    // Declares the two parameters the tests read: one for the running task, one for the pipe being
    // out.
    anim = &animator(h, {HarvesterController::kIsStart, HarvesterController::kIsDrop});
    auto& c = h.addComponent<HarvesterController>();
    c.Horn = &sound(h, "horn");
    c.skider = &trail(h);
    c.skider2 = &trail(h, "Chaff");
    c.skider->setActive(true);  // the scene may leave them on: the start hides them
    frame();
    return c;
  }
  // Reads the newest harvester's pipe, so call it after harvester() has set the animator.
  bool drop() const { return anim->getBool(HarvesterController::kIsDrop); }
  /// A trolley of `capacity` whose "Trailler" collider the side trigger can meet.
  Trolly& trolley(float capacity, engine::Collider** contact) {
    engine::Object& t = world.createObject("Trolley");
    auto& trolly = t.addComponent<Trolly>();
    // Set before a test loads the trolley, since the capacity decides how much it can take.
    trolly.MaxStorage = capacity;
    *contact = &collider("Trailler");
    (*contact)->transform().setParent(&t.transform());
    return trolly;
  }
  /// Physics steps of 0.02 s for `s` seconds.
  void steps(double s) { world.runFrames(static_cast<int>(s / 0.02 + 0.5), 0.02); }

  // Null until harvester() is called, then replaced by each call.
  FakeVehicle* vehicle = nullptr;
  Animator* anim = nullptr;
};

TEST_F(Controllers, TheTractorsLiftGoesUpAndDownAndItsHornIsOffered) {
  engine::Object& t = world.createObject("Tractor");
  Animator& lift = animator(t, {TractorController::kLiftUp});
  auto& tractor = t.addComponent<TractorController>();
  tractor.Horn = &sound(t, "horn");
  EXPECT_TRUE(tractor.horndelagete.empty()) << "offered before the first frame, not at creation";
  frame();
  // One method serves both directions: it flips the lift, so two calls bring it back down.
  tractor.LiftingCultivator();
  EXPECT_TRUE(lift.getBool(TractorController::kLiftUp));
  tractor.LiftingCultivator();
  EXPECT_FALSE(lift.getBool(TractorController::kLiftUp)) << "twice is down again";
  ASSERT_TRUE(tractor.HornDelegate());
  // The accessor returns the delegate and the second pair of brackets runs it.
  tractor.HornDelegate()();
  EXPECT_TRUE(tractor.Horn->isPlaying());
}

TEST_F(Controllers, TheHarvesterOffersItsOwnWorkAndShowsItsTrailsOnlyWhileItRuns) {
  HarvesterController& h = harvester();
  EXPECT_TRUE(h.StorageAmountDelegate() && h.HornDelegate());
  EXPECT_FALSE(h.skider->activeSelf()) << "hidden at the start";
  // No hitch is involved: the harvester fills in its own task delegate, where a tractor gets one
  // from its implement.
  ASSERT_TRUE(h.TaskCheckDelegate());
  EXPECT_TRUE(h.TaskCheckDelegate()());
  EXPECT_TRUE(anim->getBool(HarvesterController::kIsStart));
  EXPECT_TRUE(h.skider->activeSelf() && h.skider2->activeSelf());
  EXPECT_FALSE(h.TaskCheckDelegate()());
  EXPECT_FALSE(anim->getBool(HarvesterController::kIsStart));
  EXPECT_FALSE(h.skider->activeSelf() || h.skider2->activeSelf());
}

TEST_F(Controllers, TheHarvesterBurnsFuelEachFrameItsThrottleIsNotZero) {
  HarvesterController& h = harvester();
  auto& tank = h.object().addComponent<FuelSystem>();
  // The tank was added after the harvester's first frame, so it needs another one to hand over its
  // burn.
  frame();
  ASSERT_TRUE(h.FuelDelegate()) << "the tank hands its burn to the harvester";
  // Two frames burn 0.5, or 0.25 a frame, at full throttle and at half reverse alike: the amount
  // does not depend on how far the throttle is moved.
  for (const float throttle : {0.f, 1.f, -0.5f}) {
    SCOPED_TRACE(throttle);
    vehicle->throttle = throttle;
    // startFuel is the level that falls as fuel burns, so the fuel used is the earlier reading
    // minus the later one.
    const float before = tank.startFuel;
    frame(2);
    EXPECT_NEAR(before - tank.startFuel, throttle == 0 ? 0 : 0.5f, 1e-5f);
  }
}

TEST_F(Controllers, TheHeaderHarvestsOnlyWhileWorkingAndDrivingForward) {
  struct Case {
    const char* what;
    bool working;
    float speed;
    bool harvested;
  };
  // Each of the first three rows lacks one condition, and a speed of 0 does not count as forward.
  const Case cases[] = {
      {"task stopped, driving forward", false, 2, false},
      {"working, standing", true, 0, false},
      {"working, reversing", true, -1.5f, false},
      {"working, driving forward", true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CreateField& field = makeField(3);
    MainTile& wheat = tile(field, 0);
    ripen(wheat);
    HarvesterController& h = harvester();
    // MachineTask flips the task, so a single call on a new harvester starts it.
    if (c.working) h.MachineTask();
    vehicle->signedSpeed = c.speed;
    h.Receiver(patch(wheat));
    EXPECT_EQ(wheat.isHarvested, c.harvested);
    // Cutting clears the ripe flag, and a tile that was refused must keep it.
    EXPECT_EQ(wheat.isRiped, !c.harvested);
    EXPECT_EQ(counted(manager->incrs3), c.harvested ? 1 : 0);
  }
}

TEST_F(Controllers, EveryTilePassedWhileHarvestingNamesTheProductRipeOrNot) {
  CreateField& field = makeField(2);
  MainTile& corn = tile(field, 0);
  // The product is set but the tile is not ripened, so naming and cutting can be told apart.
  corn.ProductNames = ProductNames::Corn;
  MainTile& rice = tile(field, 1);
  // Chosen before ripening; index 1 is the crop that the harvester later names as rice.
  rice.PlantIndex = 1;
  ripen(rice);
  HarvesterController& h = harvester();
  h.MachineTask();
  vehicle->signedSpeed = 3;

  h.Receiver(patch(corn));
  EXPECT_EQ(h.ProductName, ProductNames::Corn) << "an unripe tile still names its product";
  EXPECT_FALSE(corn.isHarvested);
  EXPECT_EQ(counted(manager->incrs3), 0);
  h.Receiver(patch(rice));
  EXPECT_EQ(h.ProductName, ProductNames::Rice);
  EXPECT_TRUE(rice.isHarvested);

  // A "FieldPatch" without a tile, and a collider that is no tile, change nothing.
  h.Receiver(collider("Patch", "FieldPatch"));
  h.Receiver(collider("Fence"));
  EXPECT_EQ(h.ProductName, ProductNames::Rice);
}

TEST_F(Controllers, AFullTankStaysFullAndPutsThePipeOut) {
  struct Case {
    float amount;
    bool filled;
  };
  // 500 is the point where the tank counts as full: 499 is one unit short, and 650 shows that an
  // amount above it counts too.
  for (const Case c : {Case{499, false}, Case{500, true}, Case{650, true}}) {
    SCOPED_TRACE(c.amount);
    CreateField& field = makeField(1);
    HarvesterController& h = harvester();
    h.AmountStorage = c.amount;
    h.MachineTask();
    vehicle->signedSpeed = 1;
    // The tile is unripe and adds nothing, so the result depends on the amount set above. Fullness
    // is noticed when the header meets a tile.
    h.Receiver(patch(tile(field, 0)));
    EXPECT_EQ(h.isFilled, c.filled);
    EXPECT_EQ(drop(), c.filled);
    // Emptied by hand, not through the pipe, to show that meeting another tile does not reset the
    // flag.
    h.AmountStorage = 0;
    h.Receiver(patch(tile(field, 0)));
    EXPECT_EQ(h.isFilled, c.filled) << "emptied or not, full is never cleared here";
  }
}

TEST_F(Controllers, EachRipeTileCutAddsItsYieldAndAFullOrOtherCropTankLeavesTheCropStanding) {
  struct Case {
    const char* what;
    float amount;
    // The product already in the tank, then the one on the tile. The header cuts only if they
    // agree or the tank holds none.
    ProductNames inTank, tile;
    bool ripe, cut;
    float after;
  };
  // A ripe tile yields 3, so 30 becomes 33, while 499 would become 502 and is held at 500. A tank
  // already at 500 refuses the cut, so the crop is not wasted.
  const Case cases[] = {
      {"a ripe tile into an empty tank", 0, ProductNames::Null, ProductNames::Corn, true, true, 3},
      {"an unripe tile", 0, ProductNames::Null, ProductNames::Corn, false, false, 0},
      {"the same crop on top", 30, ProductNames::Corn, ProductNames::Corn, true, true, 33},
      {"the last room, no more", 499, ProductNames::Corn, ProductNames::Corn, true, true, 500},
      {"a full tank", 500, ProductNames::Corn, ProductNames::Corn, true, false, 500},
      {"another crop", 30, ProductNames::Wheat, ProductNames::Corn, true, false, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CreateField& field = makeField(1);
    MainTile& t = tile(field, 0);
    if (c.ripe) ripen(t);
    // Set after ripening, so the product named by the case is the one standing when the header
    // arrives.
    t.ProductNames = c.tile;
    HarvesterController& h = harvester();
    h.AmountStorage = c.amount;
    h.TankProduct = c.inTank;
    h.MachineTask();
    vehicle->signedSpeed = 2;
    h.Receiver(patch(t));
    EXPECT_EQ(t.isHarvested, c.cut);
    EXPECT_FLOAT_EQ(h.AmountStorage, c.after);
    // A cut leaves the tile's product in the tank; a refused one must not change it, even when the
    // tank holds none.
    EXPECT_EQ(h.TankProduct, c.cut ? c.tile : c.inTank);
    // This also covers the full tank that cut nothing: it is still marked as filled.
    EXPECT_EQ(h.isFilled, c.after >= 500);
  }
}

TEST_F(Controllers, GrainFlowsIntoACarrierBesideThePipeUntilTheTankIsEmptyAndFullClears) {
  HarvesterController& h = harvester();
  h.GraneEfect = &effect(h.object());
  engine::Collider* contact = nullptr;
  Trolly& cart = trolley(1000, &contact);
  h.AmountStorage = 500;
  h.TankProduct = ProductNames::Rice;
  // Set by hand because no tile is met here, so that the test can watch the flow clear it.
  h.isFilled = true;

  steps(1);
  EXPECT_EQ(h.AmountStorage, 500) << "nothing beside the pipe: nothing flows";
  EXPECT_FALSE(h.GraneEfect->isPlaying());

  h.ReceiverEnterSide(*contact);
  // At 50 a second, two seconds move 100 units: the tank goes from 500 to 400 and the cart from 0
  // to 100.
  steps(2);
  EXPECT_NEAR(h.AmountStorage, 400, 0.01) << "UnloadSpeed, 50 a second";
  EXPECT_NEAR(cart.GetTrollyAmount(), 100, 0.01);
  EXPECT_EQ(cart.Product, ProductNames::Rice);
  EXPECT_TRUE(h.GraneEfect->isPlaying());
  EXPECT_TRUE(h.isFilled) << "full until the tank is empty";

  h.ReceiverExitSide(*contact);
  steps(1);
  EXPECT_NEAR(h.AmountStorage, 400, 0.01) << "leaving stops the flow at once";
  EXPECT_FALSE(h.GraneEfect->isPlaying());

  h.ReceiverEnterSide(*contact);
  // The remaining 400 units need 8 s, which is 400 steps of one unit; the extra 0.1 s gives five
  // spare steps in which the tank must not go below zero.
  steps(8.1);
  EXPECT_EQ(h.AmountStorage, 0);
  EXPECT_NEAR(cart.GetTrollyAmount(), 500, 0.01) << "every unit the tank held";
  // Emptying through the pipe clears both the flag and the product, so the tank can take another
  // crop.
  EXPECT_FALSE(h.isFilled);
  EXPECT_EQ(h.TankProduct, ProductNames::Null);
  EXPECT_FALSE(h.GraneEfect->isPlaying());
}

TEST_F(Controllers, ACarrierThatIsFullOrHoldsAnotherProductLeavesTheGrainInTheTank) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full" : "other product");
    HarvesterController& h = harvester();
    h.GraneEfect = &effect(h.object());
    engine::Collider* contact = nullptr;
    // Each pass leaves one reason to refuse: 60 units of the same wheat fill a cart of 60, while
    // 60 units of corn in a cart of 1000 leave plenty of room but differ from the wheat.
    Trolly& cart = trolley(full ? 60 : 1000, &contact);
    cart.AddLoad(full ? ProductNames::Wheat : ProductNames::Corn, 60);
    h.AmountStorage = 200;
    h.TankProduct = ProductNames::Wheat;
    h.ReceiverEnterSide(*contact);
    steps(1);
    EXPECT_EQ(h.AmountStorage, 200);
    EXPECT_FALSE(h.GraneEfect->isPlaying());
  }
}

TEST_F(Controllers, TheHeaderNotesATrolleyOnlyByItsTrailerCollider) {
  HarvesterController& h = harvester();
  engine::Object& trolley = world.createObject("Trolley");
  trolley.addComponent<Trolly>();
  engine::Collider& bed = collider("Bed");
  bed.transform().setParent(&trolley.transform());
  h.Receiver(bed);
  // The collider and the trolley above it are both required, and these two contacts each supply
  // just one of them.
  h.Receiver(collider("Trailler"));
  EXPECT_FALSE(h.isTrailer) << "a trolley's other collider, and a trailer collider on no trolley";
  engine::Collider& contact = collider("Trailler");
  contact.transform().setParent(&trolley.transform());
  h.Receiver(contact);
  EXPECT_TRUE(h.isTrailer);
}

TEST_F(Controllers, TheSideTriggerSwingsThePipeOutForATrailerWhateverTheTankHolds) {
  HarvesterController& h = harvester();
  // It belongs to no trolley, yet the pipe still swings out: unlike the header, the side trigger
  // looks at the collider alone for this.
  engine::Collider& trailer = collider("Trailler");
  h.ReceiverEnterSide(collider("Tractor"));
  EXPECT_FALSE(drop()) << "only a trailer's collider counts";
  h.ReceiverEnterSide(trailer);
  EXPECT_TRUE(drop()) << "out with an empty tank";
  // Marked full to show that the pipe goes in when the trailer leaves, even with grain still to
  // unload.
  h.isFilled = true;
  h.ReceiverExitSide(trailer);
  EXPECT_FALSE(drop()) << "in again with a full one";
}

TEST_F(Controllers, TheAIIsOfferedOnEnteringARipeFieldWhileItIsNotDriving) {
  struct Case {
    const char* what;
    const char* tag;
    bool ripe, aiActive, offered;
  };
  const Case cases[] = {
      {"a ripe field", "FieldTag", true, false, true},
      {"an unripe field", "FieldTag", false, false, false},
      {"a ripe field while the AI drives", "FieldTag", true, true, false},
      {"a ripe field's object that is not tagged", "Untagged", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CreateField& field = makeField(2);
    // The second of two tiles is ripened, so one ripe tile is enough and looking at the first
    // alone would miss it.
    if (c.ripe) ripen(tile(field, 1));
    field.object().setTag(c.tag);
    auto& trigger = field.object().addComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    HarvesterController& h = harvester();
    // No frame runs between adding the AI and the contact, so the offer cannot wait for the AI's
    // first frame.
    auto& ai = h.object().addComponent<kr_VehichleAI>();
    vehicle->aiActive = c.aiActive;
    h.onTriggerEnter(trigger);
    EXPECT_EQ(!h.AIDelegate().empty(), c.offered);
    // Along with the offer, the AI is given the field it would work; when nothing is offered its
    // target stays null.
    EXPECT_EQ(ai.MeshTransfrom.get(), c.offered ? &field.object() : nullptr);
  }
}

}  // namespace
