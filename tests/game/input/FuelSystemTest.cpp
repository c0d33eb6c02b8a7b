// The fuel tank on a tractor: its start, the burn the tractor asks for while driven, the latch at
// empty that stops the vehicle, and refilling.

#include "game/input/FuelSystem.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/machines/TractorController.h"
#include "tests/game/input/SmallCar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The small car of SmallCar.h as a tractor: vehicle, machine controller and tank on one object,
// its throttle written by the test (no input reader).
struct Yard {
  engine::World world;
  engine::PhysicsWorld physics{world};
  DrivableVehicle* car = &inputtest::floorAndCar(world);
  FuelSystem* tank = nullptr;

  explicit Yard(float fuel, float rate = 1) {
    car->object().addComponent<TractorController>();
    tank = &car->object().addComponent<FuelSystem>();
    tank->startFuel = fuel;
    tank->fuelConsumptionRate = rate;
  }

  TractorController& machine() { return *car->getComponent<TractorController>(); }
  /// Frames of a tenth of a second, each with five physics steps.
  void frames(int n) { world.runFrames(n, 0.1); }
  void drive(float throttle) { car->throttleInput(throttle); }
};

TEST(FuelSystem, StartsCappedAndHandsItsBurnToTheMachine) {
  Yard yard(150);
  EXPECT_TRUE(yard.machine().fuelDelegate.empty());
  yard.frames(1);
  EXPECT_FLOAT_EQ(yard.tank->startFuel, 100) << "cut down to maxFuel";
  EXPECT_FALSE(yard.tank->IsFuelEnded);
  ASSERT_FALSE(yard.machine().fuelDelegate.empty());
  EXPECT_EQ(yard.tank->controller(), yard.car);

  // An empty tank in the scene is latched before the first frame: the vehicle never drives.
  Yard dry(0);
  dry.frames(1);
  EXPECT_TRUE(dry.tank->IsFuelEnded);
  EXPECT_TRUE(dry.car->isFuelEnded());
}

TEST(FuelSystem, TheMachineBurnsAFramesFuelEachFrameItsThrottleIsNotZero) {
  Yard yard(100, 2);
  yard.frames(1);
  struct Case {
    float throttle;
    float burnt;  // over two frames of 0.1 s at 2 a second
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0.4f}, Case{0.1f, 0.4f}, Case{-1, 0.4f}}) {
    SCOPED_TRACE(testing::Message() << "throttle " << c.throttle);
    yard.drive(c.throttle);
    const float before = yard.tank->startFuel;
    yard.frames(2);
    EXPECT_NEAR(before - yard.tank->startFuel, c.burnt, 1e-4f);
  }
}

TEST(FuelSystem, RunningDryLatchesOnceThenBurnsBelowZeroUntilRefilled) {
  Yard yard(0.5f, 10);  // a frame burns 1
  yard.frames(1);
  yard.drive(1);
  yard.frames(1);
  EXPECT_FLOAT_EQ(yard.tank->startFuel, 0) << "the latch sets it to 0 once";
  EXPECT_TRUE(yard.tank->IsFuelEnded);
  EXPECT_TRUE(yard.car->isFuelEnded()) << "the vehicle is told, so it stops driving";
  yard.frames(2);
  EXPECT_FLOAT_EQ(yard.tank->startFuel, -2) << "the latch does not act again while set";

  yard.tank->BuyFuel();
  EXPECT_FLOAT_EQ(yard.tank->startFuel, 100);
  EXPECT_FALSE(yard.tank->IsFuelEnded);
  EXPECT_FALSE(yard.car->isFuelEnded());
}

TEST(FuelSystem, AnEmptyTankLeavesTheVehicleWithoutDriveAndItComesToRest) {
  Yard yard(1, 1);
  yard.frames(10);  // settle on the suspension
  yard.drive(1);
  yard.frames(9);
  ASSERT_FALSE(yard.tank->IsFuelEnded);
  ASSERT_GT(yard.car->speed(), 1) << "driving while there is fuel";

  yard.frames(1);
  ASSERT_TRUE(yard.car->isFuelEnded());
  yard.frames(50);
  EXPECT_FLOAT_EQ(yard.car->throttleInput(), 1) << "still pushing the pedal";
  EXPECT_LT(std::abs(yard.car->speed()), 0.05f);
  const glm::vec3 rest = yard.car->transform().position();
  yard.frames(10);
  EXPECT_LT(glm::length(yard.car->transform().position() - rest), 0.01f) << "at rest on its own colliders";

  yard.tank->BuyFuel();
  yard.frames(10);
  EXPECT_GT(yard.car->speed(), 1) << "refilled, it drives again";
}

}  // namespace
