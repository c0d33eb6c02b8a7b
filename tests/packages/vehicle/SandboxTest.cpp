/*
 * Loads the sandbox scene without a window, holds the throttle and steering axes through Input,
 * and steps the world for a simulated minute. Each step checks that the bodies keep finite
 * positions and velocities and that the car stays upright near the ground; distance, wheel contact
 * and speed are judged at the end.
 */
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "packages/vehicle/PhysicsSandbox.h"
#include "packages/vehicle/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(Sandbox, RunsAMinuteHeadlessWithTheCarDrivingOnTheGround) {
  World world;
  PhysicsWorld physics(world);
  Input input(world);
  vehicle::registerPhysicsSandbox(world);
  ASSERT_TRUE(world.hasScene(vehicle::kSandboxScene));
  world.loadScene(vehicle::kSandboxScene);
  world.runFrames(1, 0.02);
  vehicle::Vehicle* car = vehicle::Vehicle::current.get();
  ASSERT_NE(car, nullptr);

  // Full throttle with some steering: circles at top speed, clear of the props.
  input.holdAxis("Vertical", 1);
  input.holdAxis("Horizontal", 0.4f);
  float travelled = 0;
  glm::vec3 last = car->transform().position();
  // 3000 steps of 0.02 s make the 60 seconds.
  for (int i = 0; i < 3000; ++i) {
    world.runFrames(1, 0.02);
    for (RigidBody* b : world.findAll<RigidBody>()) {
      ASSERT_TRUE(finite(b->transform().position())) << b->object().name() << " after " << i << " steps";
      ASSERT_TRUE(finite(b->velocity())) << b->object().name();
    }
    const glm::vec3 p = car->transform().position();
    // Summed step by step because the car circles, so the distance from start to end would say
    // little.
    travelled += glm::length(p - last);
    last = p;
    ASSERT_LT(angle(car->transform().up(), kUp), 25.f) << "step " << i;
    // The height band catches both sinking into the floor and taking off.
    ASSERT_GT(p.y, 0.3f) << "step " << i;
    ASSERT_LT(p.y, 1.0f) << "step " << i;
  }
  EXPECT_GE(physics.simulatedBodyCount(), 7u);
  int grounded = 0;
  for (const auto& w : car->wheelStates()) grounded += w.grounded;
  EXPECT_EQ(grounded, 4);
  // About a minute at up to 40 km/h.
  EXPECT_GT(travelled, 300);
  EXPECT_LE(car->speedKmh(), car->maxForwardSpeed + 0.5f);
}

}  // namespace
