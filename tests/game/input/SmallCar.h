#pragma once
// A flat floor and a small rear-wheel-drive car on the game's vehicle, for tests that drive it:
// a 1200 kg body with a 1.8 x 0.6 x 4 box, standing on four wheels at its corners; its box is a
// little above the ground at ride height.

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/input/DrivableVehicle.h"

namespace inputtest {

inline DrivableVehicle& floorAndCar(engine::World& world) {
  engine::Object& floor = world.createObject("Ground");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<engine::BoxCollider>().size = {400, 1, 400};

  engine::Object& o = world.createObject("Tractor");
  o.transform().setPosition({0, 0.65f, 0});
  auto& body = o.addComponent<engine::RigidBody>();
  body.mass = 1200;
  body.setCenterOfMass({0, -0.3f, 0});
  o.addComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.0f};
  auto& car = o.addComponent<DrivableVehicle>();
  for (glm::vec3 at : {glm::vec3(-0.85f, 0, 1.3f), glm::vec3(0.85f, 0, 1.3f), glm::vec3(-0.85f, 0, -1.3f),
                       glm::vec3(0.85f, 0, -1.3f)}) {
    vehicle::WheelSettings w;
    w.position = at;
    w.steers = at.z > 0;
    w.drives = at.z < 0;
    w.handbrake = at.z < 0;
    car.wheels.push_back(w);
  }
  return car;
}

}  // namespace inputtest
