#include "VehicleFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

using namespace engine;
using vehicle::Vehicle;
using vehicletest::VehicleTest;

namespace {

TEST_F(VehicleTest, StandsOnItsFourWheels) {
  EXPECT_EQ(grounded(), 4);
  EXPECT_NEAR(position().y, 0.616f, 0.02f);  // travel 0.3 less 1200 kg on four 35 kN/m springs, plus radius
  EXPECT_NEAR(car->speed(), 0, 0.01f);
  EXPECT_LT(tilt(), 0.5f);
  EXPECT_EQ(Vehicle::current.get(), car);
}

TEST_F(VehicleTest, AcceleratesForwardUnderThrottleUpToItsTopSpeed) {
  drive(1);
  steps(100);
  EXPECT_GT(car->speed(), 5);
  EXPECT_GT(position().z, 5);
  EXPECT_NEAR(position().x, 0, 0.05f);
  float fastest = 0;
  for (int i = 0; i < 500; ++i) {
    steps(1);
    fastest = std::max(fastest, car->speedKmh());
  }
  EXPECT_LE(fastest, car->maxForwardSpeed + 0.2f);
  EXPECT_NEAR(car->speedKmh(), car->maxForwardSpeed, 1.0f);
  // A raised limit (a speed boost) lets it go faster.
  car->maxForwardSpeed *= 2;
  steps(300);
  EXPECT_GT(car->speedKmh(), 60);
}

TEST_F(VehicleTest, BrakesToAStopAndStaysStopped) {
  drive(1);
  steps(150);
  ASSERT_GT(car->speed(), 8);
  drive(0, 0, 1);
  steps(100);
  EXPECT_NEAR(car->speed(), 0, 0.05f);
  const float z = position().z;
  steps(100);
  EXPECT_NEAR(position().z, z, 0.02f);
  // The hand brake alone stops it too, on the rear wheels.
  drive(1);
  steps(100);
  drive(0, 0, 0, 1);
  steps(150);
  EXPECT_NEAR(car->speed(), 0, 0.05f);
}

TEST_F(VehicleTest, LettingGoOfTheThrottleSlowsItToAStopWithinAFewSeconds) {
  drive(1);
  steps(150);
  ASSERT_GT(car->speed(), 8);
  drive(0);
  steps(250);  // 1200 kg at about 11 m/s: 3000 N of engine braking and the rolling resistance
  EXPECT_NEAR(car->speed(), 0, 0.05f);
  const float z = position().z;
  steps(100);
  EXPECT_NEAR(position().z, z, 0.02f) << "and it stays";
  // Without the engine's braking it coasts on its rolling resistance alone.
  car->engineBraking = 0;
  drive(1);
  steps(150);
  drive(0);
  steps(250);
  EXPECT_GT(car->speed(), 6);
}

TEST_F(VehicleTest, ReversesUnderNegativeThrottleUpToItsReverseSpeed) {
  drive(-1);
  float slowest = 0;
  for (int i = 0; i < 400; ++i) {
    steps(1);
    slowest = std::min(slowest, car->speedKmh());
  }
  EXPECT_LT(car->speed(), -3);
  EXPECT_LT(position().z, -10);
  EXPECT_GE(slowest, -car->maxReverseSpeed - 0.2f);
  EXPECT_NEAR(car->speedKmh(), -car->maxReverseSpeed, 1.0f);
}

TEST_F(VehicleTest, PositiveSteerTurnsRightNegativeLeft) {
  drive(0.6f, 1);
  steps(100);
  EXPECT_GT(turned(), 30);
  EXPECT_GT(position().x, 1);  // bending towards +X, the vehicle's right
  EXPECT_LT(tilt(), 10);
  EXPECT_EQ(grounded(), 4);
  EXPECT_NEAR(car->wheelStates()[0].steerAngle, car->maxSteerAngle, 1e-4f);

  // Yaw rate about +Y is positive turning right (clockwise from above), negative turning left.
  EXPECT_GT(car->body()->angularVelocity().y, 10);
  drive(0.6f, -1);
  steps(60);
  EXPECT_LT(car->body()->angularVelocity().y, -10);
}

TEST_F(VehicleTest, IgnoresEveryInputWhileTheFuelHasEnded) {
  car->setFuelEnded(true);
  drive(1, 1, 0, 0);
  steps(100);
  // No drive and no steering; with no suspension either it rests on its body.
  EXPECT_LT(glm::length(glm::vec2(position().x, position().z)), 0.05f);
  EXPECT_LT(std::abs(turned()), 0.5f);
  EXPECT_LT(position().y, 0.2f);
  // Refuelled, it drives off again.
  car->setFuelEnded(false);
  steps(100);
  EXPECT_GT(car->speed(), 2);
  EXPECT_GT(turned(), 10);
}

TEST_F(VehicleTest, InputsAreClampedWhereTheyAreUsed) {
  // Out-of-range inputs drive exactly as their clamped values: compare two runs bit for bit.
  struct Run {
    float throttle, steer, brake, handbrake;
  };
  auto finalPose = [](const Run& r) {
    World world;
    PhysicsWorld physics(world);
    Object& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {1000, 1, 1000};
    Vehicle& v = vehicle::buildCar(world, {0, 0.65f, 0});
    v.getComponent<vehicle::VehicleInputReader>()->setEnabled(false);
    v.setThrottleInput(r.throttle);
    v.setSteerInput(r.steer);
    v.setBrakeInput(r.brake);
    v.setHandbrakeInput(r.handbrake);
    world.runFrames(120, 0.02);
    const glm::vec3 p = v.transform().position();
    return std::array<float, 3>{p.x, p.y, p.z};
  };
  EXPECT_EQ(finalPose({1.5f, 3, -0.3f, -2}), finalPose({1, 1, 0, 0}));
  EXPECT_EQ(finalPose({-4, -1.2f, 0.2f, 0}), finalPose({-1, -1, 0.2f, 0}));
  EXPECT_EQ(finalPose({0.8f, NAN, 7, 0}), finalPose({0.8f, 0, 1, 0}));
}

TEST_F(VehicleTest, CurrentIsTheVehicleCreatedLast) {
  Vehicle& second = vehicle::buildCar(world, {10, 0.65f, 0});
  EXPECT_EQ(Vehicle::current.get(), &second);
  world.destroy(second.object());
  steps(1);
  EXPECT_FALSE(Vehicle::current);
}

TEST_F(VehicleTest, AVehicleWithoutABodyReportsIt) {
  LogCapture log;
  Object& o = world.createObject("Shell");
  auto& v = o.addComponent<Vehicle>();
  v.wheels.push_back({});
  steps(2);
  EXPECT_TRUE(log.contains("needs a RigidBody", LogLevel::Error));
}

}  // namespace
