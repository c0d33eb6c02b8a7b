// The storage hopper: which contacts it takes for a trailer, the trolley it keeps, whether the
// farm's stock of its product was empty when the trailer came in, and its grain effect on leaving.

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/cargo/StroageHopper.h"
#include "game/cargo/Trolly.h"
#include "game/market/StockManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Hopper : public ::testing::Test {
 protected:
  Hopper() {
    // Its amounts are all the hopper reads, so the manager is never started.
    engine::Object& manager = world.createObject("StockManager");
    manager.setActive(false);
    stock = &manager.addComponent<StockManager>();
    hopper = &world.createObject("Hopper").addComponent<StroageHopper>();
    hopper->_stockManager = stock;
    hopper->ProductName = ProductNames::Corn;
  }

  /// A collider named `name`, on a child of `owner` when one is given.
  engine::Collider& collider(const std::string& name, engine::Object* owner = nullptr) {
    engine::Object* parent = owner ? &world.createObject("Body", &owner->transform()) : nullptr;
    return world.createObject(name, parent ? &parent->transform() : nullptr).addComponent<engine::BoxCollider>();
  }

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
  const Case cases[] = {{0, true}, {-3, true}, {0.5f, false}, {40, false}};
  engine::Collider& contact = collider("Trailler", &trolley.object());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corn);
    stock->MyStockAmount[static_cast<std::size_t>(ProductNames::Corn)] = c.corn;
    // The other kinds read the other way, so only Corn's amount can give the answer.
    stock->MyStockAmount[static_cast<std::size_t>(ProductNames::Wheat)] = c.empty ? 10.f : 0.f;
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

  hopper->Receiver(trolleyContact);
  grain.play();
  hopper->ReceiverExit(trolleyHook);
  EXPECT_TRUE(hopper->hasTrailer());
  EXPECT_TRUE(grain.isPlaying());
  hopper->ReceiverExit(tipperContact);
  EXPECT_FALSE(hopper->hasTrailer()) << "whichever trailer left";
  EXPECT_EQ(hopper->trolley(), nullptr);
  EXPECT_FALSE(grain.isPlaying());
  hopper->ReceiverExit(tipperContact);
  EXPECT_FALSE(grain.isPlaying()) << "stopping it again is harmless";
}

}  // namespace
