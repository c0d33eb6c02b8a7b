// Loose pieces in a physics world with gravity: a piece on a parent (its load), wired to a
// counter the way the trailer's pieces are wired to MaterialTriggerEvent, dropped onto boxes of
// each tag. And the shipped trailer standing with each counted load on its bed. One physics step
// of 0.02 s per frame.

#include "engine/assets/Spawn.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/ShippedWorld.h"
#include "game/cargo/MatTrigger.h"
#include "game/cargo/kr_Kipper.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr double kStep = 0.02;

/// Counts the drops it hears.
class Counter : public Component, public ICallTarget {
 public:
  int drops = 0;
  bool Call(std::string_view operation, const CallArgs&) override { return operation == "Dropped" && ++drops; }
  bool HasCall(std::string_view operation) const override { return operation == "Dropped"; }
};

class Pieces : public ::testing::Test {
 protected:
  /// A 0.4 m box piece under a load object, `height` above a 4 × 1 × 4 box tagged `below`.
  MatTrigger& pieceOver(const std::string& below, glm::vec3 at, float height) {
    Object& ground = world.createObject(below);
    ground.setTag(below);
    ground.transform().setPosition(at - glm::vec3(0, 0.5f, 0));
    ground.addComponent<BoxCollider>().size = {4, 1, 4};
    Object& load = world.createObject("Load");
    load.transform().setPosition(at + glm::vec3(0, height, 0));
    Object& piece = world.createObject("Piece", &load.transform());
    piece.setTag("material");
    piece.addComponent<RigidBody>().mass = 20;
    piece.addComponent<BoxCollider>().size = glm::vec3(0.4f);
    auto& trigger = piece.addComponent<MatTrigger>();
    trigger.DropEvent = {{&counter, "Dropped", ""}};
    return trigger;
  }
  void seconds(double s) { world.runFrames(static_cast<int>(s / kStep + 0.5), kStep); }
  /// Runs until the first drop is heard, up to `limit` seconds.
  void untilADrop(double limit) {
    for (int n = 0; counter.drops == 0 && n * kStep < limit; ++n) world.runFrames(1, kStep);
  }

  World world;
  PhysicsWorld physics{world};
  Counter& counter = world.createObject("Counter").addComponent<Counter>();
};

TEST_F(Pieces, APieceHoldsStillForTwoSecondsEachTimeItIsShownThenFallsFromItsPlace) {
  MatTrigger& piece = pieceOver("Untagged", {0, 0, 0}, 10);
  Object& o = piece.object();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    seconds(1.9);
    EXPECT_NEAR(o.transform().position().y, 10, 1e-4f);
    seconds(0.5);
    EXPECT_LT(o.transform().position().y, 9.9f);
    // Hidden as a load empties, shown again as it fills: back in its place, and held again.
    o.setActive(false);
    seconds(0.1);
    o.setActive(true);
    EXPECT_NEAR(o.transform().position().y, 10, 1e-4f);
  }
  EXPECT_EQ(counter.drops, 0);
}

TEST_F(Pieces, APieceDropsOnceOnTouchingAnythingButItsCarrierAnotherPieceOrAStation) {
  struct Case {
    const char* below;
    int drops;
  };
  float x = 0;
  for (const Case& c : {Case{"matCarrier", 0}, Case{"material", 0}, Case{"DropStation", 0}, Case{"LoadStation", 0},
                        Case{"Untagged", 1}}) {
    SCOPED_TRACE(c.below);
    counter.drops = 0;
    MatTrigger& piece = pieceOver(c.below, {x += 10, 0, 0}, 0.5f);
    Ref<Object> o(&piece.object());
    Object* load = o->transform().parent() ? &o->transform().parent()->object() : nullptr;
    untilADrop(3);
    EXPECT_EQ(counter.drops, c.drops);
    EXPECT_EQ(o->transform().parent() == nullptr, c.drops == 1) << "a dropped piece leaves its load";
    // Lifted and dropped again: a piece reports once however often it lands.
    o->getComponent<RigidBody>()->teleport(o->transform().position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    seconds(1);
    EXPECT_EQ(counter.drops, c.drops);
    if (c.drops == 0) continue;
    EXPECT_NEAR(o->transform().position().y, 0.2f, 0.02f) << "it lies where it fell";
    EXPECT_TRUE(load && load->alive());
    seconds(3.9);
    EXPECT_TRUE(o) << "gone 5 s after its drop, not before";
    seconds(0.2);
    EXPECT_FALSE(o);
  }
}

using ShippedTrailer = ShippedWorld<>;

TEST_F(ShippedTrailer, EveryCountedLoadRestsOnTheBedOfAStandingTrailerWithoutALoss) {
  Object& ground = world.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {200, 1, 200};
  Object* spawned = spawnTemplate(world, "Trailer");
  ASSERT_TRUE(spawned);
  auto& trailer = *spawned->getComponent<kr_Kipper>();
  spawned->getComponent<RigidBody>()->teleport({0, 0.62f, 0}, glm::quat(1, 0, 0, 0));
  int lost = 0;
  trailer.CounterAction.join([&] { ++lost; });
  // Only pieces may carry a tag other than the carrier's: whatever they touch on the trailer is it.
  for (Collider* c : spawned->getComponentsInChildren<Collider>(true)) {
    if (!c->object().compareTag("material")) {
      EXPECT_TRUE(c->object().compareTag("matCarrier")) << c->object().path();
    }
  }
  ASSERT_GE(trailer.countMaterials.size(), 5u);
  for (std::size_t i = 0; i < trailer.countMaterials.size(); ++i) {
    auto& load = trailer.countMaterials[i];
    SCOPED_TRACE(load.name);
    trailer.SetMaterial(kr_Kipper::typesEnum::Count, static_cast<int>(i), true);
    world.runFrames(300, kStep);
    EXPECT_EQ(lost, 0);
    ASSERT_FALSE(load.carryObjects.empty());
    for (const auto& piece : load.carryObjects) {
      ASSERT_TRUE(piece);
      EXPECT_EQ(piece->transform().parent(), &load.parentTransfom->transform());
      EXPECT_TRUE(piece->compareTag("material"));
      EXPECT_FALSE(piece->getComponent<RigidBody>()->isKinematic) << "settled and physical";
      // On the bed, inside its walls.
      const glm::vec3 onBed = spawned->transform().inverseTransformPoint(piece->transform().position());
      EXPECT_LT(std::abs(onBed.x), 0.95f);
      EXPECT_GT(onBed.y, 0.36f);
      EXPECT_LT(onBed.z, -1.27f);
      EXPECT_GT(onBed.z, -4.43f);
    }
    load.EmptyMat();
    load.parentTransfom->setActive(false);
  }
}

}  // namespace
