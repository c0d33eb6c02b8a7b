// The shipped tractor, tipping trailer and trolley on flat ground: a trailer hitches when the
// tractor backs onto its drawbar, letting go of the pedal stops the tractor within a few
// seconds, alone or towing, and the trolley, which has no drive or brakes of its own, rolls
// after the tractor through a turn and stops with it.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Spawn.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/GameComponents.h"
#include "game/cargo/Trolly.h"
#include "game/cargo/kr_Kipper.h"
#include "game/input/DrivableVehicle.h"
#include "packages/vehicle/VehicleComponents.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class ShippedTow : public ::testing::Test {
 protected:
  ShippedTow() {
    registerEngineComponents(library.components());
    vehicle::registerVehicleComponents(library.components());
    registerGameComponents(library.components());
    world.addSubsystem(library);
    Object& floor = world.createObject("Ground");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {1000, 1, 1000};
    Object* t = spawnTemplate(world, "Tractor");
    Object* k = spawnTemplate(world, "Trailer");
    Object* c = spawnTemplate(world, "Trolley");
    if (!t || !k || !c) throw std::runtime_error("the shipped templates did not spawn");
    tractor = t->getComponent<DrivableVehicle>();
    tractor->getComponent<vehicle::VehicleInputReader>()->setEnabled(false);
    trailer = k->getComponent<kr_Kipper>();
    k->getComponent<RigidBody>()->teleport({0, 0.62f, -150}, glm::quat(1, 0, 0, 0));  // out of the way until wanted
    trolley = c->getComponent<Trolly>();
    c->getComponent<RigidBody>()->teleport({30, 0.62f, -150}, glm::quat(1, 0, 0, 0));
  }

  /// Puts `implement` with its drawbar eye just behind the tractor's hook and backs onto it.
  void backOnto(IJointAble& implement) {
    RigidBody& tractorBody = *tractor->getComponent<RigidBody>();
    implement.getComponent<RigidBody>()->teleport(
        tractorBody.position() + tractorBody.rotation() * glm::vec3(0, 0.62f, -6.5f), tractorBody.rotation());
    steps(200);
    tractor->throttleInput(-1);
    for (int i = 0; i < 200 && !implement.isAttached; ++i) steps(1);
    tractor->throttleInput(0);
  }

  void steps(int n) { world.runFrames(n, 0.02); }
  /// Seconds of letting go until the tractor stands (below 0.05 m/s), and the distance it rolls.
  std::pair<float, float> rollOut() {
    tractor->throttleInput(0);
    const RigidBody& body = *tractor->getComponent<RigidBody>();
    const glm::vec3 from = body.position();
    int n = 0;
    while (std::abs(tractor->speed()) > 0.05f && n < 1000) {
      steps(1);
      ++n;
    }
    return {static_cast<float>(n) * 0.02f, glm::distance(body.position(), from)};
  }

  AssetLibrary library;
  World world;
  PhysicsWorld physics{world};
  DrivableVehicle* tractor = nullptr;
  kr_Kipper* trailer = nullptr;
  Trolly* trolley = nullptr;
};

TEST_F(ShippedTow, LettingGoStopsTheTractorWithinAFewSecondsAloneAndTowing) {
  tractor->throttleInput(1);
  steps(400);
  ASSERT_GT(tractor->speed(), 6.5f);
  const auto [alone, aloneDistance] = rollOut();
  EXPECT_LT(alone, 3.5f);
  EXPECT_LT(aloneDistance, 12);

  // Back onto the trailer's drawbar: it hitches.
  backOnto(*trailer);
  ASSERT_TRUE(trailer->isAttached);
  steps(100);
  // A long pull spins the trailer's driven wheels far past rolling speed; let go, they roll free
  // and push no more, so the pair stops on the tractor's own braking.
  tractor->throttleInput(1);
  steps(750);
  ASSERT_GT(tractor->speed(), 4);
  const auto [towing, towingDistance] = rollOut();
  EXPECT_LT(towing, 4);
  EXPECT_LT(towingDistance, 10);
  EXPECT_TRUE(trailer->isAttached);
}

TEST_F(ShippedTow, TheTrolleyRollsAfterTheTractorThroughATurnAndStopsWithIt) {
  backOnto(*trolley);
  ASSERT_TRUE(trolley->isAttached);
  steps(100);
  const RigidBody& tractorBody = *tractor->getComponent<RigidBody>();
  const RigidBody& trolleyBody = *trolley->getComponent<RigidBody>();
  auto gap = [&] { return glm::distance(tractorBody.position(), trolleyBody.position()); };
  const float hitched = gap();
  tractor->throttleInput(1);
  steps(500);
  EXPECT_GT(tractor->speed(), 6) << "nothing caps the trolley, so the pair reaches the tractor's own speed";
  tractor->steerInput(0.6f);
  steps(250);
  tractor->steerInput(0);
  steps(250);
  // Still trailing on its drawbar, upright, heading where the tractor heads.
  EXPECT_NEAR(gap(), hitched, 0.2f);
  EXPECT_GT((trolleyBody.rotation() * glm::vec3(0, 1, 0)).y, 0.98f);
  EXPECT_GT(glm::dot(tractorBody.rotation() * glm::vec3(0, 0, 1), trolleyBody.rotation() * glm::vec3(0, 0, 1)), 0.98f);
  const auto [stopping, distance] = rollOut();
  EXPECT_LT(stopping, 4.5f);
  EXPECT_LT(distance, 14);
}

}  // namespace
