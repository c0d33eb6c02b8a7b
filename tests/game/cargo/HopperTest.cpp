// The storage hopper: which contacts it takes for a trailer, the trolley it keeps, whether the
// farm's stock of its product was empty when the trailer came in, its grain effect on leaving,
// and a stopped carrier's load poured into the farm's stock.

#include "game/market/MarketFixture.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/cargo/StroageHopper.h"
#include "game/cargo/Trolly.h"
#include "game/market/StockManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Calls Receiver and ReceiverExit directly and never runs a frame, so these tests cover what a
// contact changes at once and no pouring takes place.
class Hopper : public ::testing::Test {
 protected:
  Hopper() {
    // Its amounts are all the hopper reads, so the manager is never started.
    engine::Object& manager = world.createObject("StockManager");
    // Switched off before the component is added, so the manager is inactive from the moment it
    // exists.
    manager.setActive(false);
    stock = &manager.addComponent<StockManager>();
    hopper = &world.createObject("Hopper").addComponent<StroageHopper>();
    hopper->_stockManager = stock;
    hopper->ProductName = ProductNames::Corn;
  }

  /// A collider named `name`, on a child of `owner` when one is given.
  engine::Collider& collider(const std::string& name, engine::Object* owner = nullptr) {
    // The collider sits two levels below its owner (owner, Body, collider), so the hopper has to
    // look further up than the direct parent to find the Trolly.
    engine::Object* parent = owner ? &world.createObject("Body", &owner->transform()) : nullptr;
    return world.createObject(name, parent ? &parent->transform() : nullptr).addComponent<engine::BoxCollider>();
  }

  // Declared first because members are built in declaration order and the trolley's initialiser
  // below already creates an object in this world.
  engine::World world;
  StockManager* stock = nullptr;
  StroageHopper* hopper = nullptr;
  Trolly& trolley = world.createObject("Trolley").addComponent<Trolly>();
};

TEST_F(Hopper, ATrolleyComingInNotesWhetherTheStockOfTheHoppersProductIsEmpty) {
  struct Case {
    float corn;
    bool empty;
  };
  // Zero and below count as empty, and any amount above zero does not: -3 gives true, 0.5 gives
  // false.
  const Case cases[] = {{0, true}, {-3, true}, {0.5f, false}, {40, false}};
  engine::Collider& contact = collider("Trailler", &trolley.object());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corn);
    stock->MyStockAmount[static_cast<std::size_t>(ProductNames::Corn)] = c.corn;
    // The other kinds read the other way, so only Corn's amount can give the answer.
    stock->MyStockAmount[static_cast<std::size_t>(ProductNames::Wheat)] = c.empty ? 10.f : 0.f;
    // The amounts must be set before this call, since emptiness is noted on entry. The exit at the
    // end of the loop closes the visit so that the next case starts a new one.
    hopper->Receiver(contact);
    EXPECT_TRUE(hopper->hasTrailer());
    EXPECT_EQ(hopper->trolley(), &trolley);
    EXPECT_EQ(hopper->stockWasEmpty(), c.empty);
    hopper->ReceiverExit(contact);
    EXPECT_FALSE(hopper->hasTrailer()) << "no grain effect to stop";
  }
}

TEST_F(Hopper, OnlyATrailersContactColliderCountsAndAnyOneLeavingEndsTheVisit) {
  auto& grain = world.createObject("Grain").addComponent<engine::ParticleSystem>();
  hopper->GraneEfect = &grain;
  // The tipper has no Trolly component. Its collider's name alone makes it a trailer for the
  // hopper, which is why hasTrailer() can be true while trolley() is null.
  engine::Object& tipper = world.createObject("Tipper");
  engine::Collider& tipperContact = collider("Trailler", &tipper);
  engine::Collider& trolleyContact = collider("Trailler", &trolley.object());
  engine::Collider& trolleyHook = collider("Hook", &trolley.object());

  hopper->Receiver(trolleyHook);
  EXPECT_FALSE(hopper->hasTrailer()) << "the trolley's other colliders are not its contact";
  hopper->Receiver(trolleyContact);
  hopper->Receiver(tipperContact);
  EXPECT_TRUE(hopper->hasTrailer());
  EXPECT_EQ(hopper->trolley(), nullptr) << "a tipping trailer is in, the last to come, and it is no trolley";

  // Brings the trolley back as the current one, so that the null check after the tipper leaves
  // shows a real change.
  hopper->Receiver(trolleyContact);
  grain.play();
  hopper->ReceiverExit(trolleyHook);
  EXPECT_TRUE(hopper->hasTrailer());
  EXPECT_TRUE(grain.isPlaying());
  // The trolley came in last, yet the tipper's exit ends the visit: the hopper does not match the
  // leaving collider with the one that entered.
  hopper->ReceiverExit(tipperContact);
  EXPECT_FALSE(hopper->hasTrailer()) << "whichever trailer left";
  EXPECT_EQ(hopper->trolley(), nullptr);
  EXPECT_FALSE(grain.isPlaying());
  hopper->ReceiverExit(tipperContact);
  EXPECT_FALSE(grain.isPlaying()) << "stopping it again is harmless";
}

// Stocking runs on physics steps; here one frame is one step.
class HopperStocking : public markettest::MarketTest {
 protected:
  HopperStocking() {
    // Unlike the fixture above, this one uses the started manager, because the tests also look at
    // the saved record and the stock panel.
    StockManager& sm = start();
    hopper = &world.createObject("Hopper").addComponent<StroageHopper>();
    hopper->_stockManager = &sm;
    hopper->ProductName = ProductNames::Wheat;
    hopper->GraneEfect = &grain;
    engine::Object& root = world.createObject("Trolley");
    trolley = &root.addComponent<Trolly>();
    body = &root.addComponent<engine::RigidBody>();
    contact = &world.createObject("Trailler", &root.transform()).addComponent<engine::BoxCollider>();
    stock = &sm;
  }
  // Adding 0.5 rounds to the nearest step before the cast cuts off the fraction, so 0.5 s is 25
  // steps even if the division lands just below 25.
  void steps(double seconds) { world.runFrames(static_cast<int>(seconds / 0.02 + 0.5), 0.02); }
  float wheat() const { return stock->MyStockAmount[static_cast<std::size_t>(ProductNames::Wheat)]; }

  engine::ParticleSystem& grain = world.createObject("Grain").addComponent<engine::ParticleSystem>();
  StroageHopper* hopper = nullptr;
  StockManager* stock = nullptr;
  Trolly* trolley = nullptr;
  engine::RigidBody* body = nullptr;
  engine::Collider* contact = nullptr;
};

TEST_F(HopperStocking, AStoppedLoadOfItsProductPoursIntoTheStockAtItsRateAndIsSavedWhenThePourEnds) {
  trolley->AddLoad(ProductNames::Wheat, 250);
  // Taken before any pouring, to compare with the record halfway through the pour.
  const std::string zeros = record();
  hopper->Receiver(*contact);

  body->setVelocity({2, 0, 0});
  steps(0.5);
  EXPECT_EQ(wheat(), 0) << "nothing pours while the trolley rolls";
  EXPECT_FALSE(grain.isPlaying());

  // Still moving slightly: 0.1 counts as stopped where 2 did not, so the hopper does not wait for
  // a speed of exactly zero. Fifty steps then move 100 of the 250 units, 2 units a step.
  body->setVelocity({0.1f, 0, 0});
  steps(1);
  EXPECT_NEAR(wheat(), 100, 0.01) << "100 units a second";
  EXPECT_NEAR(trolley->LoadAmount(), 150, 0.01);
  EXPECT_TRUE(grain.isPlaying());
  EXPECT_EQ(record(), zeros) << "not saved while it pours";

  // The remaining 150 units need 1.5 s, so two seconds cover the end of the pour and the save that
  // follows it.
  steps(2);
  EXPECT_EQ(wheat(), 250);
  EXPECT_EQ(trolley->LoadAmount(), 0);
  EXPECT_EQ(trolley->LoadProduct(), ProductNames::Null);
  EXPECT_FALSE(grain.isPlaying());
  EXPECT_EQ(record(), R"({"_list":[250.0,0.0,0.0,0.0,0.0,0.0]})");
  EXPECT_EQ(textOf(at("Board/Columns/LeftAmounts/Wheat")), "250") << "the stock panel shows it";

  // A pour cut short by driving off keeps what went in.
  trolley->AddLoad(ProductNames::Wheat, 500);
  // The trolley never left, so the new load starts pouring without another Receiver call. One
  // second takes 100 of the 500, raising the stock from 250 to 350.
  steps(1);
  hopper->ReceiverExit(*contact);
  // Another second after the exit would move 100 more units if the pour were still running.
  steps(1);
  EXPECT_NEAR(wheat(), 350, 0.01);
  EXPECT_NEAR(trolley->LoadAmount(), 400, 0.01);
  EXPECT_EQ(record(), R"({"_list":[350.0,0.0,0.0,0.0,0.0,0.0]})");
}

TEST_F(HopperStocking, ALoadOfAnotherKindStaysOnAndThePlayerIsToldOnceAVisit) {
  trolley->AddLoad(ProductNames::Corn, 200);
  hopper->Receiver(*contact);
  steps(1);
  EXPECT_EQ(message->text, "This hopper takes only Wheat");
  EXPECT_EQ(trolley->LoadAmount(), 200);
  EXPECT_EQ(stock->MyStockAmount[static_cast<std::size_t>(ProductNames::Corn)], 0);
  EXPECT_FALSE(grain.isPlaying());
  // Cleared so that a repeated message would show up in the next second of the same visit.
  message->text.clear();
  steps(1);
  EXPECT_EQ(message->text, "");
  hopper->ReceiverExit(*contact);
  hopper->Receiver(*contact);
  // A single step is enough for the message to come back once the trolley has left and entered
  // again.
  steps(0.02);
  EXPECT_EQ(message->text, "This hopper takes only Wheat") << "a new visit";
}

}  // namespace
