/*
 * Builds a drivable test scene from code: a ground grid, a fixed ramp, loose boxes, a ball and a
 * car. Registration hands the builder to the world under the scene's name. The builder places
 * everything at fixed coordinates, and buildCar can also be used alone to put a car into another
 * world.
 */
#include "packages/vehicle/PhysicsSandbox.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <string>

namespace vehicle {

namespace {

// A square grid of quads in the XZ plane around the origin, texture coordinates 0..1 across it.
void ground(engine::World& world, float size, int cells) {
  engine::Object& o = world.createObject("Ground");
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  // A row of cells needs one more vertex than it has cells: 20 cells give 21 by 21 vertices and
  // 800 triangles.
  const int n = cells + 1;
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(cells), v = static_cast<float>(z) / static_cast<float>(cells);
      positions.push_back({(u - 0.5f) * size, 0, (v - 0.5f) * size});
      uvs.push_back({u, v});
    }
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const auto i = static_cast<std::uint32_t>(z * n + x);
      const auto row = static_cast<std::uint32_t>(n);
      // Both triangles wind so that their normals point up. With 21 vertices a row, the first cell
      // gives 0, 22, 1 and 0, 21, 22.
      indices.insert(indices.end(), {i, i + row + 1, i + 1, i, i + row, i + row + 1});
    }
  }
  o.addComponent<engine::MeshCollider>().setMesh(std::move(positions), std::move(indices), std::move(uvs));
}

engine::Object& crate(engine::World& world, const std::string& name, const glm::vec3& at, const glm::vec3& size, float mass) {
  engine::Object& o = world.createObject(name);
  o.transform().setPosition(at);
  o.addComponent<engine::BoxCollider>().size = size;
  // A mass of 0 or less leaves the box with a collider and no body, which is how the ramp stays
  // put.
  if (mass > 0) o.addComponent<engine::RigidBody>().mass = mass;
  return o;
}

}  // namespace

Vehicle& buildCar(engine::World& world, const glm::vec3& position, float yawDegrees) {
  engine::Object& car = world.createObject("Car");
  car.setTag("Vehicle");
  car.transform().setPosition(position);
  car.transform().setEulerAngles({0, yawDegrees, 0});
  auto& body = car.addComponent<engine::RigidBody>();
  body.mass = 1200;
  body.angularDrag = 0.5f;
  body.interpolate = true;
  // Low, so the car leans little in bends and does not roll over at full lock.
  body.setCenterOfMass({0, -0.3f, 0});
  auto& chassis = car.addComponent<engine::BoxCollider>();
  chassis.size = {1.8f, 0.6f, 4.0f};
  // The chassis box spans -0.1 to 0.5 in height, so the cab, 0.7 high and centred at 0.85, rests
  // exactly on its top.
  chassis.center = {0, 0.2f, 0};
  engine::Object& cab = world.createObject("Cab", &car.transform());
  cab.transform().setLocalPosition({0, 0.85f, -0.4f});
  cab.addComponent<engine::BoxCollider>().size = {1.6f, 0.7f, 1.8f};

  auto& v = car.addComponent<Vehicle>();
  const struct {
    const char* name;
    glm::vec3 at;
    bool front;
  } corners[] = {{"WheelFL", {-0.85f, 0, 1.3f}, true},
                 {"WheelFR", {0.85f, 0, 1.3f}, true},
                 {"WheelRL", {-0.85f, 0, -1.3f}, false},
                 {"WheelRR", {0.85f, 0, -1.3f}, false}};
  for (const auto& c : corners) {
    engine::Object& model = world.createObject(c.name, &car.transform());
    // Lowered by 0.3, the default suspension travel, to where a fully extended wheel's centre
    // hangs. The vehicle's steps move it from then on.
    model.transform().setLocalPosition(c.at - glm::vec3(0, 0.3f, 0));
    WheelSettings w;
    w.position = c.at;
    w.steers = c.front;
    w.drives = !c.front;
    w.handbrake = !c.front;
    w.model = &model;
    v.wheels.push_back(w);
  }
  car.addComponent<VehicleInputReader>();
  return v;
}

void buildPhysicsSandbox(engine::World& world) {
  // Only logs: the objects are still created.
  if (!world.subsystem<engine::PhysicsWorld>()) {
    engine::logError("scene '{}' needs a PhysicsWorld in its world; nothing will move", kSandboxScene);
  }
  ground(world, 200, 20);
  // A ramp to drive up, and boxes well off the start to drive into.
  engine::Object& ramp = crate(world, "Ramp", {0, 0.6f, 40}, {8, 0.4f, 12}, 0);
  // Half the 12 m length tilted by 10 degrees shifts each end by about 1.04 m, more than the
  // centre's height plus half the thickness (0.6 + 0.2). One end therefore dips below the ground
  // and leaves no step to climb.
  ramp.transform().setEulerAngles({-10, 0, 0});
  for (int i = 0; i < 4; ++i) {
    // One-metre boxes 1.2 m apart stand with gaps of 0.2 m, their undersides at ground level.
    crate(world, "Crate" + std::to_string(i), {-25.f + 1.2f * static_cast<float>(i), 0.5f, 25}, glm::vec3(1), 40);
  }
  // Centred between the first two crates, at -25 and -23.8, and one metre up, so it rests on both.
  crate(world, "Stack", {-24.4f, 1.5f, 25}, glm::vec3(1), 40);
  engine::Object& ball = world.createObject("Ball");
  ball.transform().setPosition({20, 3, 20});
  ball.addComponent<engine::SphereCollider>().radius = 0.6f;
  ball.addComponent<engine::RigidBody>().mass = 10;
  // The wheel rays reach 0.3 + 0.4 = 0.7 m down, so at 0.65 the springs start out compressed by
  // 0.05 m.
  buildCar(world, {0, 0.65f, 0});
}

void registerPhysicsSandbox(engine::World& world) { world.registerScene(kSandboxScene, buildPhysicsSandbox); }

}  // namespace vehicle
