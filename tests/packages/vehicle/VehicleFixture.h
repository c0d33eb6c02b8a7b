#pragma once
// A world with physics, a flat floor, and the sandbox's car standing on it. Its input reader is
// switched off, so each test writes the vehicle's inputs itself.

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "packages/vehicle/PhysicsSandbox.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <gtest/gtest.h>

namespace vehicletest {

struct VehicleTest : ::testing::Test {
  engine::World world;
  engine::PhysicsWorld physics{world};
  vehicle::Vehicle* car = nullptr;

  VehicleTest() {
    engine::Object& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {1000, 1, 1000};
    car = &vehicle::buildCar(world, {0, 0.65f, 0});
    car->getComponent<vehicle::VehicleInputReader>()->setEnabled(false);
    steps(50);  // settle on the springs
  }

  void steps(int n) { world.runFrames(n, 0.02); }
  void drive(float throttle, float steer = 0, float brake = 0, float handbrake = 0) {
    car->setThrottleInput(throttle);
    car->setSteerInput(steer);
    car->setBrakeInput(brake);
    car->setHandbrakeInput(handbrake);
  }
  glm::vec3 position() const { return car->transform().position(); }
  /// Heading change since the start, degrees, positive clockwise seen from above.
  float turned() const { return engine::signedAngle(engine::kForward, car->transform().forward(), engine::kUp); }
  float tilt() const { return engine::angle(car->transform().up(), engine::kUp); }
  int grounded() const {
    int n = 0;
    for (const auto& w : car->wheelStates()) n += w.grounded;
    return n;
  }
};

}  // namespace vehicletest
