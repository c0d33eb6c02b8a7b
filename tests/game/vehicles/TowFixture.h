#pragma once
// Towed equipment built in code on a world with physics and a flat floor whose top is y = 0:
// ray-cast wheels under a body, a trailer on them, and a stand-in towing vehicle whose inputs
// and speed the test sets. One physics step per frame.

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/input/FakeVehicle.h"
#include "game/vehicles/kr_Trailler.h"
#include "game/vehicles/kr_WheelCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace towtest {

using gametest::FakeVehicle;

struct TowTest : ::testing::Test {
  static constexpr double kStep = 0.02;

  engine::World world;
  engine::PhysicsWorld physics{world};

  TowTest() {
    engine::Object& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = {200, 1, 200};
  }

  void steps(int n) { world.runFrames(n, kStep); }

  /// A body of `mass` at `at` (its box collider well above the wheels' rays).
  engine::RigidBody& body(const std::string& name, glm::vec3 at, float mass) {
    engine::Object& o = world.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().size = {2, 0.2f, 3};
    o.getComponent<engine::BoxCollider>()->center = {0, 0.6f, 0};
    auto& rb = o.addComponent<engine::RigidBody>();
    rb.mass = mass;
    return rb;
  }

  /// A wheel whose suspension top sits at `local` in `parent` (radius 0.5, travel 0.3).
  kr_WheelCollider& wheel(engine::Object& parent, glm::vec3 local, const std::string& name = "Wheel") {
    engine::Object& w = world.createObject(name, &parent.transform());
    w.transform().setLocalPosition(local);
    return w.addComponent<kr_WheelCollider>();
  }

  /// A 500 kg trailer standing at `at` on a wheel at each given local x (the axle at z = 0), with
  /// a wheel model beside each collider.
  kr_Trailler& trailer(glm::vec3 at, std::initializer_list<float> wheelXs) {
    engine::RigidBody& rb = body("Trailer", at, 500);
    auto& t = rb.object().addComponent<kr_Trailler>();
    int i = 0;
    for (float x : wheelXs) {
      kr_WheelCollider& col = wheel(rb.object(), {x, 0, 0}, "Collider" + std::to_string(i));
      engine::Object& model = world.createObject("Model" + std::to_string(i++), &rb.object().transform());
      t.wheels.push_back({&col, &model});
    }
    return t;
  }
};

}  // namespace towtest
