// The towed body: its drive and brake from the towing vehicle, its speed cap, the parked reset,
// the sorting of its wheels into bars, the anti-roll bars, and the wheel-fitting set-up.

#include "TowFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using towtest::FakeVehicle;
using towtest::TowTest;

namespace {

struct TraillerTest : TowTest {
  kr_Trailler& t = trailer({0, 0.7f, 0}, {-1, 1});
  FakeVehicle& tractor = world.createObject("Tractor").addComponent<FakeVehicle>();

  TraillerTest() {
    t.getComponent<RigidBody>()->constraints = Freeze::Rotation;
    steps(1);  // start-up
  }
  RigidBody& rb() { return *t.m_rigidBody; }
};

struct DriveCase {
  const char* name;
  float throttle, brake, speed;
  float motor, brakeTorque;
  bool spinStopped;
};

TEST_F(TraillerTest, TakesItsDriveAndBrakeFromTheTowingVehicle) {
  const DriveCase cases[] = {
      // Standing (|speed| below 0.2): full brake and a stopped spin, even with the throttle held.
      {"standing_with_throttle", 1, 0, 0.1f, 0, 4000, true},
      {"reversing_slowly", -1, 0, -0.15f, 0, 4000, true},
      {"just_moving", 1, 0, 0.2f, 800 * 0.2f, 0, false},
      {"driving", 0.5f, 0, 3, 800 * 0.5f * 3, 0, false},
      {"reversing", -1, 0, -2, -800 * 2, 0, false},
      // A brake input of 0.1 or more brakes, whatever the throttle.
      {"brake_at_exactly_0.1", 1, 0.1f, 3, 0, 4000, true},
      {"brake_just_under_0.1", 1, 0.09f, 3, 2400, 0, false},
  };
  t.Attacher = &tractor;
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(c.name);
    tractor.throttle = c.throttle;
    tractor.brake = c.brake;
    tractor.signedSpeed = c.speed;
    for (const auto& w : t.wheels) w.wheelCollider->RPM(90);
    t.onPhysicsStep();
    for (const auto& w : t.wheels) {
      EXPECT_FLOAT_EQ(w.wheelCollider->MotorTorque(), c.motor);
      EXPECT_EQ(w.wheelCollider->BrakeTorque(), c.brakeTorque);
      EXPECT_EQ(w.wheelCollider->RPM(), c.spinStopped ? 0 : 90);
    }
  }
}

TEST_F(TraillerTest, CapsItsSpeedWhileTowedAndStandsStillWhileParked) {
  t.Attacher = &tractor;
  tractor.signedSpeed = 5;
  rb().setVelocity({6, 0, 8});
  t.onPhysicsStep();
  EXPECT_NEAR(glm::length(rb().velocity()), 4, 1e-4f);
  EXPECT_NEAR(rb().velocity().x / rb().velocity().z, 0.75f, 1e-4f);
  rb().setVelocity({0, 0, 3});
  t.onPhysicsStep();
  EXPECT_EQ(rb().velocity(), glm::vec3(0, 0, 3));
  // Unhitched, every step ends its motion, so it never rolls away.
  t.Attacher.reset();
  rb().setVelocity({0, 0, 3});
  t.onPhysicsStep();
  EXPECT_EQ(rb().velocity(), glm::vec3(0));
  // The wheel models follow the colliders while towed.
  t.Attacher = &tractor;
  steps(100);
  for (const auto& w : t.wheels) {
    EXPECT_LT(glm::distance(w.wheelTransform->transform().localPosition(), w.wheelCollider->transform().localPosition()),
              1e-4f);
  }
}

TEST_F(TowTest, WheelsAreSortedIntoLeftAndRightOnce) {
  // x = 0 counts as right; the third left wheel has no partner, so two bars.
  kr_Trailler& t = trailer({0, 0.7f, 0}, {-1, 0, -1.2f, 1, -0.8f});
  steps(1);
  ASSERT_EQ(t.leftWheelColliders.size(), 3u);
  ASSERT_EQ(t.rightWheelColliders.size(), 2u);
  EXPECT_EQ(t.rightWheelColliders[0].get(), t.wheels[1].wheelCollider.get());
  EXPECT_EQ(t.leftWheelColliders[2].get(), t.wheels[4].wheelCollider.get());
  t.wheels.push_back({});
  steps(1);
  EXPECT_EQ(t.leftWheelColliders.size() + t.rightWheelColliders.size(), 5u);
}

TEST_F(TowTest, TheAntiRollBarsKeepATrailerLoadedToOneSideNearerLevel) {
  auto lean = [&](float antiRoll) {
    World w;
    PhysicsWorld p(w);
    Object& floor = w.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {50, 1, 50};
    Object& body = w.createObject("Trailer");
    body.transform().setPosition({0, 0.75f, 0});
    auto& bed = body.addComponent<BoxCollider>();
    bed.size = {2, 0.3f, 3.2f};
    bed.center = {0, 0.5f, 0};
    auto& rb = body.addComponent<RigidBody>();
    rb.mass = 900;
    rb.setCenterOfMass({-0.3f, 0, 0});
    rb.constraints = Freeze::RotationX | Freeze::RotationY | Freeze::PositionZ;
    auto& t = body.addComponent<kr_Trailler>();
    t.antiRoll = antiRoll;
    for (float x : {-1.15f, 1.15f}) {
      Object& col = w.createObject("Collider", &body.transform());
      col.transform().setLocalPosition({x, 0, 0});
      t.wheels.push_back({&col.addComponent<kr_WheelCollider>(), &w.createObject("Model", &body.transform())});
    }
    auto& towing = w.createObject("Tractor").addComponent<FakeVehicle>();
    t.Attacher = &towing;  // standing: braked, so the bars act but nothing drives
    w.runFrames(300, kStep);
    return std::abs(angle(body.transform().up(), kUp));
  };
  // Springs alone: 900 kg 0.3 m off centre on 45000 N/m, 1.15 m either side, lean it about
  // 1.3 degrees; the bars add 2 × 50000 / 0.3 N/m against the difference.
  const float free = lean(0), barred = lean(50000);
  EXPECT_NEAR(free, 1.27f, 0.05f);
  EXPECT_LT(barred, free * 0.2f);
}

TEST_F(TowTest, FittingAColliderToItsWheelModel) {
  kr_Trailler& t = trailer({0, 0.7f, 0}, {-1});
  kr_WheelCollider& col = *t.wheels[0].wheelCollider;
  Object& model = *t.wheels[0].wheelTransform;
  model.transform().setLocalPosition({-1.2f, -0.3f, 0.5f});
  LogCapture log;

  kr_Trailler::AdjustColliderToWheelMesh(col, nullptr);
  EXPECT_TRUE(log.contains("Collider0: A Wheel transform is required", LogLevel::Error));

  t.AdjustWheelColliders();
  EXPECT_TRUE(log.contains(
      "Model0: Couldn't calculate radius. There are no meshes in the Wheel transform or its children", LogLevel::Warning));
  EXPECT_EQ(col.WheelRadius(), 0.5f);
  // The collider sits half its travel above the model, its suspension top with it.
  EXPECT_NEAR(glm::distance(col.transform().position(), model.transform().position() + glm::vec3(0, 0.15f, 0)), 0, 1e-5f);
  EXPECT_EQ(col.m_dummyWheel().position(), col.transform().position());

  // A tyre 0.5 high and 0.54 long is suspect, and its height still gives the radius.
  Object& tyre = world.createObject("Tyre", &model.transform());
  tyre.addComponent<MeshRenderer>().meshShape = MeshShape::box({0.3f, 0.5f, 0.54f});
  t.AdjustWheelColliders();
  EXPECT_TRUE(log.contains("Model0: The Wheel mesh might not be a correct wheel. The calculated radius is different "
                           "along forward and vertical axis.",
                           LogLevel::Warning));
  EXPECT_FLOAT_EQ(col.WheelRadius(), 0.25f);

  // Meshes of the model and its children together, at their scale.
  tyre.getComponent<MeshRenderer>()->meshShape = MeshShape::box({0.3f, 0.5f, 0.5f});
  model.addComponent<MeshRenderer>().meshShape = MeshShape::box({0.2f, 0.9f, 0.9f});
  model.transform().setLocalScale(glm::vec3(2));
  LogCapture quiet;
  t.AdjustWheelColliders();
  EXPECT_FALSE(quiet.contains("correct wheel"));
  EXPECT_NEAR(col.WheelRadius(), 0.9f, 1e-5f);
}

}  // namespace
