// What a wheel's part of a physics step costs: the game's ray-cast wheel (kr_WheelCollider: its
// suspension ray, pose and spin, slips and tyre forces) beside Bullet's own ray-cast vehicle
// (btRaycastVehicle::updateVehicle: the same ray per wheel, suspension and friction), both with
// four wheels under a 900 kg body over the same floor among 200 static boxes, both timed without
// the rigid-body step itself. Each iteration runs all four wheels once; compare the medians:
//
//   game_wheel_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// The per-wheel figure is the time of an iteration divided by four (the items rate counts wheels).

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicles/kr_WheelCollider.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWheels = 4;
constexpr int kBoxes = 200;
constexpr float kStep = 0.02f;
// Wheel tops relative to the body: 1.15 either side, 1.5 fore and aft, radius 0.5, travel 0.3.
constexpr float kTrack = 1.15f, kBase = 1.5f, kRadius = 0.5f, kTravel = 0.3f;

// Where the static boxes stand: a grid around the vehicle, none under it.
glm::vec3 boxAt(int i) {
  const int side = 15;
  return {static_cast<float>(i % side) * 6.f - 42, 0.5f, static_cast<float>(i / side) * 6.f - 40 + 3};
}

void GameWheel(benchmark::State& state) {
  engine::World world;
  engine::PhysicsWorld physics(world);
  engine::Object& floor = world.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<engine::BoxCollider>().size = {400, 1, 400};
  for (int i = 0; i < kBoxes; ++i) {
    engine::Object& b = world.createObject("Box");
    b.transform().setPosition(boxAt(i));
    b.addComponent<engine::BoxCollider>();
  }
  engine::Object& body = world.createObject("Trailer");
  body.transform().setPosition({0, 0.71f, 0});
  body.addComponent<engine::BoxCollider>().size = {2, 0.3f, 3.2f};
  body.getComponent<engine::BoxCollider>()->center = {0, 0.5f, 0};
  auto& rb = body.addComponent<engine::RigidBody>();
  rb.mass = 900;
  std::vector<kr_WheelCollider*> wheels;
  for (int i = 0; i < kWheels; ++i) {
    engine::Object& w = world.createObject("Wheel", &body.transform());
    w.transform().setLocalPosition({i % 2 ? kTrack : -kTrack, 0, i / 2 ? kBase : -kBase});
    wheels.push_back(&w.addComponent<kr_WheelCollider>());
  }
  world.runFrames(100, kStep);  // settled on its wheels
  for (kr_WheelCollider* w : wheels) {
    if (!w->IsGrounded()) state.SkipWithError("a wheel is off the ground");
  }
  for (auto _ : state) {
    for (kr_WheelCollider* w : wheels) w->onPhysicsStep();
  }
  state.SetItemsProcessed(state.iterations() * kWheels);
}
BENCHMARK(GameWheel)->Unit(benchmark::kMicrosecond);

void BulletRaycastVehicle(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &configuration);
  dynamics.setGravity(btVector3(0, -9.81f, 0));

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  auto addStatic = [&](btCollisionShape* shape, const btVector3& at) {
    shapes.emplace_back(shape);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform.setOrigin(at);
    statics.push_back(std::make_unique<btRigidBody>(info));
    dynamics.addRigidBody(statics.back().get());
  };
  addStatic(new btBoxShape(btVector3(200, 0.5f, 200)), btVector3(0, -0.5f, 0));
  for (int i = 0; i < kBoxes; ++i) {
    const glm::vec3 p = boxAt(i);
    addStatic(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), btVector3(p.x, p.y, p.z));
  }

  btBoxShape chassisShape(btVector3(1, 0.15f, 1.6f));
  btCompoundShape compound;
  btTransform offset;
  offset.setIdentity();
  offset.setOrigin(btVector3(0, 0.5f, 0));
  compound.addChildShape(offset, &chassisShape);
  btVector3 inertia(0, 0, 0);
  compound.calculateLocalInertia(900, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(900, nullptr, &compound, inertia);
  info.m_startWorldTransform.setOrigin(btVector3(0, 0.71f, 0));
  btRigidBody chassis(info);
  chassis.setActivationState(DISABLE_DEACTIVATION);
  dynamics.addRigidBody(&chassis);

  btDefaultVehicleRaycaster raycaster(&dynamics);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 50;
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  dynamics.addVehicle(&vehicle);
  for (int i = 0; i < kWheels; ++i) {
    const btVector3 top(i % 2 ? kTrack : -kTrack, 0, i / 2 ? kBase : -kBase);
    vehicle.addWheel(top, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius, tuning, i / 2 == 1);
  }
  for (int i = 0; i < 100; ++i) dynamics.stepSimulation(kStep, 0, kStep);  // settled on its wheels
  for (int i = 0; i < kWheels; ++i) {
    if (!vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact) state.SkipWithError("a wheel is off the ground");
  }
  for (auto _ : state) vehicle.updateVehicle(kStep);
  state.SetItemsProcessed(state.iterations() * kWheels);
  dynamics.removeVehicle(&vehicle);
  dynamics.removeRigidBody(&chassis);
  for (auto& s : statics) dynamics.removeRigidBody(s.get());
}
BENCHMARK(BulletRaycastVehicle)->Unit(benchmark::kMicrosecond);

}  // namespace
