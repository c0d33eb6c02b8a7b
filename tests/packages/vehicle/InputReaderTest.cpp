#include "VehicleFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <gmock/gmock.h>

#include <map>

using namespace engine;
using vehicle::Vehicle;
using vehicle::VehicleInputReader;
using Inputs = VehicleInputReader::Inputs;

namespace {

struct ReaderCase {
  const char* name;
  float vertical, horizontal, jump, speed;
  Inputs expected;  // steer, throttle, brake, handbrake
};

class ReaderRules : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderRules, TurnTheAxesIntoTheFourInputs) {
  const ReaderCase& c = GetParam();
  const Inputs got = VehicleInputReader::decide(c.vertical, c.horizontal, c.jump, c.speed);
  EXPECT_FLOAT_EQ(got.steer, c.expected.steer);
  EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle);
  EXPECT_FLOAT_EQ(got.brake, c.expected.brake);
  EXPECT_FLOAT_EQ(got.handbrake, c.expected.handbrake);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderRules,
    ::testing::Values(
        // Moving forwards faster than 0.1: Vertical splits into throttle and brake.
        ReaderCase{"forward_while_moving_forward", 1, 0, 0, 5, {0, 1, 0, 0}},
        ReaderCase{"back_while_moving_forward_brakes", -1, 0, 0, 5, {0, 0, 1, 0}},
        ReaderCase{"small_push_while_moving_drives_gently", 0.05f, 0, 0, 1, {0, 0.05f, 0, 0}},
        ReaderCase{"small_pull_while_moving_brakes_gently", -0.05f, 0, 0, 1, {0, 0, 0.05f, 0}},
        // Slow or standing: back past the dead band reverses.
        ReaderCase{"back_at_0_1_reverses", -1, 0, 0, 0.1f, {0, -1, 0, 0}},
        ReaderCase{"half_back_standing_reverses_half", -0.5f, 0, 0, 0, {0, -0.5f, 0, 0}},
        ReaderCase{"back_while_rolling_backwards_keeps_reversing", -1, 0, 0, -3, {0, -1, 0, 0}},
        // Forward while rolling backwards faster than 0.1 brakes first.
        ReaderCase{"forward_while_rolling_back_brakes", 1, 0, 0, -0.5f, {0, 0, 1, 0}},
        ReaderCase{"forward_at_minus_0_1_drives", 1, 0, 0, -0.1f, {0, 1, 0, 0}},
        ReaderCase{"forward_standing_drives", 0.6f, 0, 0, 0, {0, 0.6f, 0, 0}},
        // Inside the dead band nothing happens.
        ReaderCase{"tiny_push_standing_is_nothing", 0.05f, 0, 0, 0, {0, 0, 0, 0}},
        ReaderCase{"tiny_pull_standing_is_nothing", -0.1f, 0, 0, 0, {0, 0, 0, 0}},
        ReaderCase{"no_axis_is_nothing", 0, 0, 0, 3, {0, 0, 0, 0}},
        // Vertical is clamped on both sides; Horizontal is passed on as it is; Jump is clamped.
        ReaderCase{"vertical_beyond_one", 1.5f, 0, 0, 0, {0, 1, 0, 0}},
        ReaderCase{"steer_is_not_clamped", 0, 1.7f, 0, 0, {1.7f, 0, 0, 0}},
        ReaderCase{"steer_left", 0, -0.4f, 0, 0, {-0.4f, 0, 0, 0}},
        ReaderCase{"jump_clamped_high", 0, 0, 1.5f, 0, {0, 0, 0, 1}},
        ReaderCase{"jump_clamped_low", 0, 0, -0.3f, 0, {0, 0, 0, 0}},
        ReaderCase{"jump_half", 0, 0, 0.5f, 2, {0, 0, 0, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A registry of on-screen controls as the game has one: values by name.
struct FakeControls : Component, AxisSource {
  std::map<std::string, float, std::less<>> values;
  float axis(std::string_view name) override {
    auto it = values.find(name);
    return it == values.end() ? 0.f : it->second;
  }
};

// The game's way of adapting the vehicle: derive, and see every write.
struct RecordingVehicle : Vehicle {
  std::vector<std::string> writes;
  void setSteerInput(float v) override {
    writes.push_back("steer");
    Vehicle::setSteerInput(v);
  }
  void setThrottleInput(float v) override {
    writes.push_back("throttle");
    Vehicle::setThrottleInput(v);
  }
  void setBrakeInput(float v) override {
    writes.push_back("brake");
    Vehicle::setBrakeInput(v);
  }
  void setHandbrakeInput(float v) override {
    writes.push_back("handbrake");
    Vehicle::setHandbrakeInput(v);
  }
};

struct ReaderTest : ::testing::Test {
  World world;
  PhysicsWorld physics{world};
  Input input{world};
  Object& car = world.createObject("Car");
  RigidBody& body = car.addComponent<RigidBody>();
  RecordingVehicle& vehicle = car.addComponent<RecordingVehicle>();
  VehicleInputReader& reader = car.addComponent<VehicleInputReader>();
  FakeControls& controls = world.createObject("Controls").addComponent<FakeControls>();

  ReaderTest() {
    body.useGravity = false;
    reader.setAxisSource(&controls);
  }
  void step() { world.runFrames(1, 0.02); }
};

TEST_F(ReaderTest, ReadsTheAxesOncePerStepAndWritesInOrder) {
  controls.values = {{"Horizontal", 0.3f}, {"Vertical", -1}};
  input.holdAxis("Jump", 0.8f);
  body.setVelocity({0, 0, 2});  // moving forwards: pulling back brakes
  step();
  EXPECT_THAT(vehicle.writes, ::testing::ElementsAre("steer", "throttle", "brake", "handbrake"));
  EXPECT_FLOAT_EQ(vehicle.steerInput(), 0.3f);
  EXPECT_FLOAT_EQ(vehicle.throttleInput(), 0);
  EXPECT_FLOAT_EQ(vehicle.brakeInput(), 1);
  EXPECT_FLOAT_EQ(vehicle.handbrakeInput(), 0.8f);
  // Standing still, the same pull reverses.
  body.setVelocity({0, 0, 0});
  world.runFrames(3, 0.02);
  EXPECT_EQ(vehicle.writes.size(), 16u);
  EXPECT_FLOAT_EQ(vehicle.throttleInput(), -1);
  EXPECT_FLOAT_EQ(vehicle.brakeInput(), 0);
}

TEST_F(ReaderTest, WithoutASourceItReadsTheEnginesInput) {
  reader.setAxisSource(nullptr);
  input.holdAxis("Vertical", 1);
  input.holdAxis("Horizontal", -1);
  step();
  EXPECT_FLOAT_EQ(vehicle.throttleInput(), 1);
  EXPECT_FLOAT_EQ(vehicle.steerInput(), -1);
  // A source that goes away falls back the same way, and renamed axes are read by their names.
  reader.setAxisSource(&controls);
  controls.values = {{"Steer", 0.5f}};
  reader.steerAxis = "Steer";
  step();
  EXPECT_FLOAT_EQ(vehicle.steerInput(), 0.5f);
  world.destroy(controls.object());
  step();  // gone at the end of this frame
  step();
  EXPECT_FLOAT_EQ(vehicle.throttleInput(), 1);
}

TEST_F(ReaderTest, ASourceThatCannotBeTrackedIsRefused) {
  struct Loose : AxisSource {
    float axis(std::string_view) override { return 1; }
  } loose;
  LogCapture log;
  reader.setAxisSource(&loose);
  EXPECT_TRUE(log.contains("must be a component or other Trackable", LogLevel::Error));
  step();
  EXPECT_FLOAT_EQ(vehicle.throttleInput(), 0);
}

TEST(ReaderAlone, WithoutAVehicleItDoesNothing) {
  World world;
  LogCapture log;
  Object& o = world.createObject("Lonely");
  o.addComponent<VehicleInputReader>();
  world.runFrames(3);
  EXPECT_TRUE(log.contains("finds no Vehicle", LogLevel::Warning));
}

}  // namespace
