/*
 * Runs a small car on a flat floor and follows its inputs from named axes, through the standard
 * reader, into IVehicleInput and on to the simulation. A test sets axis values, runs steps of 0.02
 * s and reads the inputs or the speed back. The reader's choice between throttle and brake depends
 * on the car's speed, so tests let the car settle or get moving first. Where a test writes the
 * inputs itself, the reader is switched off, as it would overwrite them. Each Yard has a world of
 * its own, so two can run side by side.
 */
#include "game/input/DrivableVehicle.h"

#include "game/input/InputController.h"
#include "tests/game/input/SmallCar.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/AxisSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

// The on-screen controls' registry as the reader sees it: named axes a test sets.
struct Axes : engine::Component, engine::AxisSource {
  // The transparent std::less<> lets find() take the string_view as it is, without building a
  // std::string.
  std::map<std::string, float, std::less<>> values;
  float axis(std::string_view name) override {
    auto it = values.find(name);
    // A name no test has set reads as 0, like a control at rest.
    return it == values.end() ? 0.f : it->second;
  }
};

// A flat floor and a small rear-wheel-drive car carrying the game's vehicle and the standard
// reader, fed by `axes`.
struct Yard {
  // Declared first because the members below are built from it: they are initialised in this order
  // and destroyed in reverse.
  engine::World world;
  engine::PhysicsWorld physics{world};
  Axes& axes = world.createObject("InputController").addComponent<Axes>();
  DrivableVehicle* car = nullptr;
  vehicle::VehicleInputReader* reader = nullptr;

  Yard() {
    car = &inputtest::floorAndCar(world);
    reader = &car->object().addComponent<vehicle::VehicleInputReader>();
    reader->setAxisSource(&axes);
    // The handbrake has a source of its own, so setting the axis source alone would not feed it
    // the test's "Jump".
    reader->setHandbrakeSource(&axes);
  }

  IVehicleInput& input() { return *car->object().getComponent<IVehicleInput>(); }
  void steps(int n) { world.runFrames(n, 0.02); }  // one physics step per frame
};

TEST(DrivableVehicle, TheStandardReaderWritesTheAxesThroughTheContract) {
  struct Case {
    float vertical, horizontal, jump;
    float steer, throttle, brake, handbrake;
  };
  // At rest (speed within ±0.1), so the reader's choice depends on the axes only.
  for (const Case& c : {Case{1, 0, 0, 0, 1, 0, 0}, Case{-1, -0.5f, 0, -0.5f, -1, 0, 0}, Case{0.05f, 2, 3, 2, 0, 0, 1},
                        Case{0, 0, -1, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "Vertical " << c.vertical << ", Horizontal " << c.horizontal << ", Jump "
                                    << c.jump);
    // A new yard for each row, so that no speed is carried over from the throttle of the row
    // before.
    Yard yard;
    yard.steps(25);  // settle on the suspension
    yard.axes.values = {{"Vertical", c.vertical}, {"Horizontal", c.horizontal}, {"Jump", c.jump}};
    yard.steps(1);
    IVehicleInput& input = yard.input();
    EXPECT_FLOAT_EQ(input.steerInput(), c.steer) << "steering is not clamped by the reader";
    EXPECT_FLOAT_EQ(input.throttleInput(), c.throttle);
    EXPECT_FLOAT_EQ(input.brakeInput(), c.brake);
    EXPECT_FLOAT_EQ(input.handbrakeInput(), c.handbrake);
  }
}

TEST(DrivableVehicle, LeftToItselfTheReaderDrivesFromTheGamesAxisRegistry) {
  Yard yard;
  yard.reader->setAxisSource(nullptr);  // as the vehicle templates have it: nothing chosen
  yard.steps(25);
  EXPECT_FLOAT_EQ(yard.input().throttleInput(), 0) << "nothing registered: no throttle";
  // The values are put straight into the registry, with no button behind them, and must reach the
  // inputs unchanged.
  InputController::Instance(yard.world).Triggers["Vertical"].value = 0.5f;
  InputController::Instance(yard.world).Triggers["Horizontal"].value = -0.25f;
  yard.steps(1);
  EXPECT_FLOAT_EQ(yard.input().throttleInput(), 0.5f);
  EXPECT_FLOAT_EQ(yard.input().steerInput(), -0.25f);
}

TEST(DrivableVehicle, ReversingWhileMovingForwardsBrakesFirst) {
  Yard yard;
  yard.axes.values = {{"Vertical", 1}};
  yard.steps(100);
  // Without real forward speed the next step would choose reverse throttle instead of the brake,
  // and the test would prove nothing.
  ASSERT_GT(yard.input().speed(), 0.1f);
  yard.axes.values = {{"Vertical", -1}};
  yard.steps(1);
  EXPECT_FLOAT_EQ(yard.input().throttleInput(), 0);
  EXPECT_FLOAT_EQ(yard.input().brakeInput(), 1);
  // The limit of 1000 steps, 20 s, ends the loop if the car never slows down.
  for (int i = 0; i < 1000 && yard.input().speed() > 0.1f; ++i) yard.steps(1);
  // The loop ends on the step that brought the speed down, and the reader may have chosen its
  // inputs before that. One more step lets it see the low speed.
  yard.steps(1);
  EXPECT_FLOAT_EQ(yard.input().throttleInput(), -1) << "stopped: the same axis now drives backwards";
  EXPECT_FLOAT_EQ(yard.input().brakeInput(), 0);
}

TEST(DrivableVehicle, WritesArePlainStoresAndTheSimulationClampsThem) {
  // Two identical yards driven without the reader, one with a throttle of 1.5 and a brake of −0.3.
  Yard over, plain;
  // An enabled reader would replace the written values with those of the axes, all 0 here.
  over.reader->setEnabled(false);
  plain.reader->setEnabled(false);
  for (int i = 0; i < 120; ++i) {
    over.input().throttleInput(1.5f);
    over.input().brakeInput(-0.3f);
    plain.input().throttleInput(1);
    plain.input().brakeInput(0);
    over.steps(1);
    plain.steps(1);
  }
  EXPECT_FLOAT_EQ(over.input().throttleInput(), 1.5f);
  EXPECT_FLOAT_EQ(over.input().brakeInput(), -0.3f);
  EXPECT_GT(plain.input().speed(), 1);
  // Equal speeds show the clamping: a throttle of 1.5 drives no harder than 1, and a brake of -0.3
  // acts like 0.
  EXPECT_FLOAT_EQ(over.input().speed(), plain.input().speed());
}

TEST(DrivableVehicle, WithTheFuelEndedTheInputsAreIgnoredUntilItIsCleared) {
  Yard yard;
  yard.steps(25);
  yard.input().isFuelEnded(true);
  yard.axes.values = {{"Vertical", 1}, {"Horizontal", 1}};
  yard.steps(100);
  EXPECT_TRUE(yard.input().isFuelEnded());
  // Full throttle for 2 s leaves the car standing. The same 2 s after the flag is cleared bring it
  // above 1, with the axes untouched in between.
  EXPECT_LT(std::abs(yard.input().speed()), 0.05f);
  EXPECT_FLOAT_EQ(yard.input().throttleInput(), 1) << "the reader still writes; the simulation does not use it";

  yard.input().isFuelEnded(false);
  yard.steps(100);
  EXPECT_GT(yard.input().speed(), 1);
}

TEST(DrivableVehicle, TheRestOfTheContract) {
  Yard yard;
  IVehicleInput& input = yard.input();
  EXPECT_EQ(&input.game_Object(), &yard.car->object());
  EXPECT_FALSE(input.IsAIActive());
  EXPECT_FALSE(input.isFuelEnded());
  input.IsAIActive(true);
  EXPECT_TRUE(input.IsAIActive());
  EXPECT_EQ(vehicle::Vehicle::current.get(), yard.car) << "the package's last-created vehicle";

  EXPECT_EQ(input.wheelCollider(), nullptr) << "no step yet";
  yard.steps(25);
  ASSERT_NE(input.wheelCollider(), nullptr);
  EXPECT_TRUE(input.wheelCollider()->grounded);

  // A Ref to the interface, not to the component's class, must also notice that its object is
  // gone.
  engine::Ref<IVehicleInput> ref(&input);
  yard.world.destroy(yard.car->object());
  // The reference is checked after a step, which gives the destruction time to be carried out.
  yard.steps(1);
  EXPECT_FALSE(ref);
}

}  // namespace
