// What a physics step costs in scenes shaped like the game's: a field of static trigger tiles
// with a vehicle driving over them, the same field standing still (a whole frame, the physics'
// own step, and Bullet's step alone), and a heap of resting bodies.

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "packages/vehicle/PhysicsSandbox.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <benchmark/benchmark.h>
#if __has_include("engine/physics/PhysicsImpl.h")
#include "engine/physics/PhysicsImpl.h"
#define FURROW_BULLET_ALONE 1
#endif

#include <cmath>

namespace {

using namespace engine;

struct Scene {
  World world;
  PhysicsWorld physics{world};

  Scene() {
    Object& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {1000, 1, 1000};
  }
  void step(int n = 1) { world.runFrames(n, 0.02); }
};

// Tiles as trigger boxes, 4 m apart, with a car driving a circle over them.
void FieldOfTriggerTiles(benchmark::State& state) {
  Scene s;
  const int tiles = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(tiles))));
  for (int i = 0; i < tiles; ++i) {
    Object& tile = s.world.createObject("Tile");
    tile.transform().setPosition({static_cast<float>(i % side) * 4.f - 40, 0.1f, static_cast<float>(i / side) * 4.f - 40});
    auto& c = tile.addComponent<BoxCollider>();
    c.size = {4, 0.2f, 4};
    c.isTrigger = true;
  }
  vehicle::Vehicle& car = vehicle::buildCar(s.world, {0, 0.65f, 0});
  car.getComponent<vehicle::VehicleInputReader>()->setEnabled(false);
  car.setThrottleInput(1);
  car.setSteerInput(0.5f);
  s.step(50);
  for (auto _ : state) s.step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FieldOfTriggerTiles)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// What a field tile carries besides its trigger: a component that listens for contacts.
struct Tile : Component {
  int entered = 0;
  void onTriggerEnter(Collider&) override { ++entered; }
};

// 4,000 trigger tiles with their listeners and nothing moving: a whole frame of one step, the
// physics' step alone (its sync, Bullet, contacts), and Bullet's own step of the same world.
void StillTriggerTiles(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 4000; ++i) {
    Object& tile = s.world.createObject("Tile");
    tile.transform().setPosition({static_cast<float>(i % 64) * 4.f - 128, 0.1f, static_cast<float>(i / 64) * 4.f - 128});
    auto& c = tile.addComponent<BoxCollider>();
    c.size = {4, 0.2f, 4};
    c.isTrigger = true;
    tile.addComponent<Tile>();
  }
  s.step(5);
  switch (state.range(0)) {
    case 0:
      for (auto _ : state) s.step();
      state.SetLabel("frame");
      break;
    case 1:
      for (auto _ : state) s.physics.simulate(0.02f);
      state.SetLabel("physics step");
      break;
#ifdef FURROW_BULLET_ALONE
    case 2: {
      btDiscreteDynamicsWorld& bullet = detail::PhysicsAccess::bullet(s.physics);
      for (auto _ : state) bullet.stepSimulation(0.02f, 0, 0.02f);
      state.SetLabel("Bullet alone");
      break;
    }
#endif
    default: state.SkipWithError("not in this build");
  }
}
BENCHMARK(StillTriggerTiles)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Boxes dropped in a heap, then stepped as they settle and sleep.
void HeapOfBoxes(benchmark::State& state) {
  Scene s;
  const int boxes = static_cast<int>(state.range(0));
  for (int i = 0; i < boxes; ++i) {
    Object& b = s.world.createObject("Box");
    b.transform().setPosition({static_cast<float>(i % 10) * 1.1f, 0.5f + static_cast<float>(i / 100) * 1.05f,
                               static_cast<float>((i / 10) % 10) * 1.1f});
    b.addComponent<BoxCollider>();
    b.addComponent<RigidBody>();
  }
  s.step(200);
  for (auto _ : state) s.step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HeapOfBoxes)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

// Wheel-style rays straight down onto a field of tiles.
void RaysDown(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 1000; ++i) {
    Object& tile = s.world.createObject("Tile");
    tile.transform().setPosition({static_cast<float>(i % 32) * 4.f - 64, 0.1f, static_cast<float>(i / 32) * 4.f - 64});
    tile.addComponent<BoxCollider>().size = {4, 0.2f, 4};
  }
  s.step();
  float x = 0;
  for (auto _ : state) {
    RaycastHit hit;
    benchmark::DoNotOptimize(s.physics.raycast({x, 1, 3}, {0, -1, 0}, 2, hit));
    x = x > 60 ? -60 : x + 0.37f;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RaysDown);

}  // namespace
