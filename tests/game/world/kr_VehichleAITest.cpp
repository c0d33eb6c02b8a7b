// The AI driver on a stand-in vehicle that records the inputs it is handed; the test moves the
// vehicle where the driver would have taken it. One physics step per frame of 0.02 s.
//
// The field is the (2, 1, 3) one at the origin (X -10..10, Z -15..15); from (0, 0, 5) facing -X
// with a gap of 4 its path is (0, 0, 5), the entry point (-10, 0, 5), then rows at z = 1, -3, -7,
// -11, -15 running +X, -X, +X, ...

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/input/FakeVehicle.h"
#include "game/machines/HarvesterController.h"
#include "game/machines/MachineHooks.h"
#include "game/world/WPManager.h"
#include "game/world/WorldComponents.h"
#include "game/world/kr_VehichleAI.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using RecordingVehicle = gametest::FakeVehicle;

/// A machine whose work toggle flips a flag.
class ToggleMachine : public engine::Component, public MachineHooks {
 public:
  bool working = false;
  void onCreate() override {
    taskCheckDelegate.set(*this, [this] {
      working = !working;
      return working;
    });
  }
};

class AIDriverTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  AIDriverTest() {
    engine::registerEngineComponents(library.components());
    registerWorldComponents(library.components());
    world.addSubsystem(library);
    world.createObject("WPManager").addComponent<WPManager>().waypointPrefab = {"Waypoint"};
    field.transform().setLocalScale({2, 1, 3});
  }

  /// A vehicle with the driver at `at`, turned `yaw` degrees (0 faces +Z, 270 faces -X), its
  /// field set as the harvester would set it.
  kr_VehichleAI& driver(glm::vec3 at = {0, 0, 5}, float yaw = 270) {
    car.transform().setPosition(at);
    car.transform().setEulerAngles({0, yaw, 0});
    ai.MeshTransfrom = &field;
    steps(1);
    return ai;
  }

  void steps(int n) { world.runFrames(n, kStep); }
  void seconds(double s) { steps(static_cast<int>(std::lround(s / kStep))); }
  void moveTo(glm::vec3 p) { car.transform().setPosition(p); }
  /// Moves onto waypoint i and runs the step that notices.
  void arriveAt(int i) {
    moveTo(waypoint(i));
    steps(1);
  }
  glm::vec3 waypoint(int i) const { return ai.wayPoints.at(static_cast<std::size_t>(i))->transform().position(); }
  /// Root objects named like the vehicle's path holders.
  int holders() const {
    int n = 0;
    for (engine::Object* o : world.roots()) n += o->name() == "HarvesterWaypoints";
    return n;
  }
  /// Presses an AI button: whatever the vehicle's hook holds now.
  void pressAI() { machine.AIDelegate()(); }

  engine::AssetLibrary library;
  engine::World world;
  engine::PhysicsWorld physics{world};
  engine::Object& field = world.createObject("Field");
  engine::Object& car = world.createObject("Harvester");
  RecordingVehicle& vehicle = car.addComponent<RecordingVehicle>();
  ToggleMachine& machine = car.addComponent<ToggleMachine>();
  kr_VehichleAI& ai = car.addComponent<kr_VehichleAI>();
};

void expectNear(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(glm::distance(got, want), 0, 1e-3f) << glm::to_string(got) << ", want " << glm::to_string(want);
}

TEST_F(AIDriverTest, StartAndStopSwapTheHookTheMachineAndTheVehicle) {
  for (bool workingBefore : {false, true}) {
    SCOPED_TRACE(workingBefore);
    machine.working = workingBefore;
    driver();
    ai.StartAI();
    EXPECT_EQ(ai.vehicleStats, AIStatus::AI);
    EXPECT_TRUE(vehicle.aiActive);
    EXPECT_TRUE(machine.working) << "on, whatever it was";
    EXPECT_EQ(ai.wayPoints.size(), 12u);
    expectNear(ai.target, {-10, 0, 5});
    steps(1);
    EXPECT_EQ(vehicle.throttle, 0.5f);
    EXPECT_EQ(vehicle.brake, 0);
    EXPECT_NEAR(vehicle.steer, 0, 1e-4f) << "the entry point lies dead ahead";

    pressAI();  // the hook now holds StopAI
    EXPECT_EQ(ai.vehicleStats, AIStatus::Player);
    EXPECT_FALSE(vehicle.aiActive);
    EXPECT_FALSE(machine.working);
    EXPECT_TRUE(ai.isBrake);
    steps(1);
    EXPECT_EQ(holders(), 0) << "the path goes with the stop";
    EXPECT_EQ(vehicle.throttle, 0.5f) << "nothing is pushed until the reset";
    seconds(1);
    EXPECT_FALSE(ai.isBrake);
    EXPECT_EQ(vehicle.throttle, 0);
    EXPECT_EQ(vehicle.steer, 0);
    EXPECT_EQ(vehicle.brake, 0);
    EXPECT_EQ(vehicle.handbrake, 0);
    ai.currentWayPoint = 1;  // as a fresh driver has it
    machine.AIDelegate().clear();
  }
}

TEST_F(AIDriverTest, APathWithoutRowsDrivesToTheEntryPointAndStops) {
  driver();
  ai.gap = 25;
  ai.StartAI();
  ASSERT_EQ(ai.wayPoints.size(), 2u);
  steps(10);
  EXPECT_EQ(ai.vehicleStats, AIStatus::AI);
  moveTo({-8.5f, 0, 5});
  steps(1);
  EXPECT_EQ(ai.vehicleStats, AIStatus::Player) << "within 2 of the last waypoint";
  EXPECT_EQ(ai.currentWayPoint, 0);
  EXPECT_FALSE(ai.isTurn) << "no row, no turn";
  EXPECT_FALSE(machine.working);
  EXPECT_EQ(vehicle.brake, 1) << "the stop's step still holds the vehicle";
}

TEST_F(AIDriverTest, TheThreePointTurnAtTheEntryPointAndItsHolds) {
  driver();
  ai.StartAI();
  arriveAt(1);
  ASSERT_EQ(ai.currentWayPoint, 2) << "the first row's start: the first turn is here";
  ASSERT_TRUE(ai.isTurn);
  moveTo(waypoint(2));  // arriving while the turn runs advances nothing

  struct Moment {
    double at;
    bool brake, reversing, turn, working;
    float throttle;
  };
  const Moment moments[] = {
      {0.5, true, false, true, false, 0},   // braked, machine idle
      {3, false, false, true, false, 0.5f}, // forward towards the row start
      {5.5, true, false, true, false, 0},   // braked
      {7.5, false, true, true, false, -0.5f},  // backing
      {9.5, true, true, true, false, 0},    // braked
  };
  double now = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    seconds(m.at - now);
    now = m.at;
    EXPECT_EQ(ai.isBrake, m.brake);
    EXPECT_EQ(ai.isReversing, m.reversing);
    EXPECT_EQ(ai.isTurn, m.turn);
    EXPECT_EQ(machine.working, m.working);
    EXPECT_EQ(vehicle.throttle, m.throttle);
    EXPECT_EQ(vehicle.brake, m.brake ? 1 : 0);
    EXPECT_EQ(ai.currentWayPoint, 2);
  }
  seconds(1);  // the turn ends at 10 s, each of its waits running to the frame that passes it
  EXPECT_FALSE(ai.isTurn);
  EXPECT_FALSE(ai.isReversing);
  EXPECT_TRUE(machine.working);
  EXPECT_EQ(ai.currentWayPoint, 3) << "the first step after the turn advances: the vehicle stands on the row start";
}

TEST_F(AIDriverTest, TheLoopTurnSwingsOutAheadOfTheRowEndAndComesRound) {
  ai.aITurn = AITurns::Two;
  driver();
  ai.StartAI();
  arriveAt(1);
  seconds(9.5);
  ASSERT_FALSE(ai.isTurn);
  arriveAt(2);
  arriveAt(3);  // the end of the first row, (10, 0, 1); the next row starts at (10, 0, -3)
  ASSERT_EQ(ai.currentWayPoint, 4);

  // The finished row ran +X, the next one is 4 towards -Z.
  struct Moment {
    double at;
    glm::vec3 target;
    bool brake, turn;
  };
  const Moment moments[] = {
      {0.5, {10, 0, -3}, true, true},
      {3, {13, 0, 5}, false, true},  // 3 past the row end, away from the next row
      {5.5, {13, 0, 5}, true, true},
      {7, {18, 0, 1}, false, true},  // 8 past the row end
      {8.5, {18, 0, 1}, true, true},
      {9.5, {10, 0, -3}, false, false},
  };
  double now = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    seconds(m.at - now);
    now = m.at;
    expectNear(ai.target, m.target);
    EXPECT_EQ(ai.isBrake, m.brake);
    EXPECT_EQ(ai.isTurn, m.turn);
  }
  EXPECT_TRUE(machine.working);
}

TEST_F(AIDriverTest, SteeringIsTheHeadingErrorTimesATenthTurnedRoundWhenRollingBack) {
  struct Case {
    float degrees, speed, steer;
  };
  const Case cases[] = {{5, 2, 0.5f}, {30, 2, 1}, {5, -1, -0.5f}, {30, -1, -1}, {-5, 0, -0.5f}, {-30, 2, -1}, {0, 2, 0}};
  driver();
  ai.StartAI();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    SCOPED_TRACE(c.speed);
    vehicle.signedSpeed = c.speed;
    const float r = glm::radians(c.degrees);
    ai.target = car.transform().position() + 20.0f * (std::cos(r) * car.transform().forward() + std::sin(r) * car.transform().right());
    steps(1);
    EXPECT_NEAR(vehicle.steer, c.steer, 1e-3f);
  }
}

TEST_F(AIDriverTest, AStopDuringATurnLeavesTheMachineIdleAndALaterStartDrivesOn) {
  driver();
  ai.StartAI();
  arriveAt(1);
  seconds(2);
  ASSERT_TRUE(ai.isTurn);
  pressAI();
  EXPECT_FALSE(ai.isTurn);
  EXPECT_FALSE(ai.isReversing);
  seconds(12);  // past where the turn would have ended
  EXPECT_FALSE(machine.working) << "the stopped turn does not switch the machine back on";
  EXPECT_EQ(vehicle.throttle, 0);
  EXPECT_EQ(holders(), 0);

  // From a new place: a fresh path, starting at the vehicle's own position.
  const std::string firstName = "Waypoint13";
  moveTo({4, 0, -2});
  pressAI();
  ASSERT_EQ(ai.vehicleStats, AIStatus::AI);
  EXPECT_EQ(holders(), 1);
  EXPECT_EQ(ai.wayPoints.front()->name(), firstName) << "the numbers go on";
  expectNear(waypoint(0), {4, 0, -2});
  expectNear(waypoint(1), {-10, 0, -2});
  EXPECT_EQ(ai.currentWayPoint, 0);
  steps(1);
  EXPECT_EQ(ai.currentWayPoint, 1) << "its own position is reached at once";
  EXPECT_FALSE(ai.isTurn);
  arriveAt(1);
  EXPECT_EQ(ai.currentWayPoint, 2);
  EXPECT_TRUE(ai.isTurn);
}

TEST_F(AIDriverTest, AnObstacleOnTheHurdlesLayerHoldsTheVehicleAndTheTurn) {
  auto& body = car.addComponent<engine::RigidBody>();
  body.useGravity = false;
  car.addComponent<engine::BoxCollider>();
  driver();
  ai.StartAI();

  // An obstacle is told by its root's layer, not its collider's.
  struct Case {
    int rootLayer, colliderLayer;
    bool pauses;
  };
  const Case cases[] = {{engine::Layers::kHurdles, 0, true}, {0, engine::Layers::kHurdles, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rootLayer);
    SCOPED_TRACE(c.colliderLayer);
    engine::Object& root = world.createObject("Train");
    root.setLayer(c.rootLayer);
    engine::Object& part = world.createObject("Wagon", &root.transform());
    part.setLayer(c.colliderLayer);
    engine::Collision contact;
    contact.collider = &part.addComponent<engine::BoxCollider>();
    body.setVelocity({0, 0, 3});
    // By name, as the harvester's collision relay reaches it.
    EXPECT_TRUE(ai.Call("CollisionEnter", CallArgs{.collision = &contact}));
    EXPECT_EQ(ai.isPaused, c.pauses);
    steps(1);
    EXPECT_EQ(body.velocity() == glm::vec3(0), c.pauses);
    EXPECT_EQ(vehicle.throttle, c.pauses ? 0 : 0.5f);
    EXPECT_EQ(vehicle.handbrake, c.pauses ? 1 : 0);
    EXPECT_TRUE(ai.Call("CollisionExit", CallArgs{.collision = &contact}));
    EXPECT_FALSE(ai.isPaused);
  }

  // Touched from 0.5 s to 4 s into the turn at the entry point: the turn waits, 3 s late.
  engine::Object& train = world.createObject("Train");
  train.setLayer(engine::Layers::kHurdles);
  engine::Collision contact;
  contact.collider = &train.addComponent<engine::BoxCollider>();
  arriveAt(1);
  seconds(0.5);
  ai.CollisionEnter(contact);
  seconds(2.5);
  EXPECT_TRUE(ai.isBrake) << "held where it would have driven on";
  EXPECT_EQ(vehicle.throttle, 0);
  seconds(1);
  ai.CollisionExit(contact);
  seconds(8.5);
  EXPECT_TRUE(ai.isTurn);
  seconds(1);
  EXPECT_FALSE(ai.isTurn);
}

TEST_F(AIDriverTest, AHarvesterWithAFullTankDoesNotStart) {
  engine::Object& other = world.createObject("Full");
  auto& v = other.addComponent<RecordingVehicle>();
  auto& harvester = other.addComponent<HarvesterController>();
  auto& full = other.addComponent<kr_VehichleAI>();
  full.MeshTransfrom = &field;
  steps(1);
  harvester.isFilled = true;
  full.StartAI();
  EXPECT_EQ(full.vehicleStats, AIStatus::Player);
  EXPECT_FALSE(v.aiActive);
  EXPECT_TRUE(full.wayPoints.empty());
}

TEST_F(AIDriverTest, WithoutAFieldItSaysSoAndDoesNotStart) {
  driver();
  ai.MeshTransfrom = nullptr;
  engine::LogCapture log;
  ai.StartAI();
  EXPECT_EQ(ai.vehicleStats, AIStatus::Player);
  EXPECT_FALSE(vehicle.aiActive);
  EXPECT_TRUE(log.contains("MeshTransfrom", engine::LogLevel::Error));
}

// The harvester offers the AI as it drives onto a field, so the player may start it with the
// vehicle's origin still outside. From every side of the farm's first field (24 x 24 at
// (-24, -34)), 4 m outside and 1 m inside, facing in with the origin at the harvester's resting
// height: the path leaves the vehicle for a point on the field's edge and its rows stay inside.
TEST_F(AIDriverTest, AStartAtTheFieldsEdgeGivesRowsInsideTheField) {
  field.transform().setPosition({-24, 0, -34});
  field.transform().setLocalScale({2.4f, 1, 2.4f});
  constexpr float kRest = 0.02f;
  struct Case {
    const char* side;
    glm::vec3 outside, inside;
    float yaw;
  };
  const Case cases[] = {
      {"north, facing -Z", {-30, kRest, -18}, {-30, kRest, -23}, 180},
      {"south, facing +Z", {-20, kRest, -50}, {-20, kRest, -45}, 0},
      {"west, facing +X", {-40, kRest, -30}, {-35, kRest, -30}, 90},
      {"east, facing -X", {-8, kRest, -40}, {-13, kRest, -40}, 270},
  };
  for (const Case& c : cases) {
    for (glm::vec3 at : {c.outside, c.inside}) {
      SCOPED_TRACE(c.side);
      SCOPED_TRACE(glm::to_string(at));
      driver(at, c.yaw);
      ai.StartAI();
      ASSERT_GE(ai.wayPoints.size(), 4u) << "at least one row";
      for (std::size_t i = 1; i < ai.wayPoints.size(); ++i) {
        const glm::vec3 p = waypoint(static_cast<int>(i));
        EXPECT_TRUE(p.x >= -36.5f && p.x <= -11.5f && p.z >= -46.5f && p.z <= -21.5f)
            << "waypoint " << i << " at " << glm::to_string(p);
      }
      ai.StopAI();
      ai.currentWayPoint = 1;
      steps(1);
    }
  }
}

}  // namespace
