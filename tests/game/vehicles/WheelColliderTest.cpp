// The ray-cast wheel: its friction curve, and a wheel under a body on a flat floor (top at y = 0)
// with radius 0.5 and travel 0.3, so a suspension top 0.8 above the floor just touches it.

#include "TowFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicles/FrictionCurve.h"
#include "game/vehicles/Old/kr_WheelCollider.h"
#include "packages/vehicle/PhysicsSandbox.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <cmath>
#include <limits>

using namespace engine;
using towtest::TowTest;

namespace {

struct CurveCase {
  float slip;
  float force;
  float tolerance;
};

TEST(FrictionCurve, RisesToItsExtremumAndSettlesOnItsAsymptote) {
  const FrictionCurve curve;
  const CurveCase cases[] = {
      {0, 0, 0},          {0.5f, 1320, 2},    {1, 2558, 2},     {2, 4733, 2},  {3, 6000, 0},
      {3.5f, 5750, 0.5f}, {4, 5500, 0},       {25, 5500, 0},    {-2, 4733, 2},  // the size of a slip counts
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.slip);
    EXPECT_NEAR(curve.Evaluate(c.slip), c.force, c.tolerance);
  }
  // The stiffness scales the whole curve.
  const FrictionCurve stiff(3, 6000, 4, 5500, 2);
  EXPECT_FLOAT_EQ(stiff.Evaluate(3), 12000);
  EXPECT_FLOAT_EQ(stiff.Evaluate(9), 11000);
  // A slip that is not a number still finds an answer.
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 5500);
}

struct WheelTest : TowTest {
  RigidBody& chassis = body("Chassis", {0, 0.7f, 0}, 100);
  kr_WheelCollider& w = wheel(chassis.object(), {0, 0, 0});

  /// Freezes the chassis where it is, so the wheel's readings depend on placement alone.
  void hold() { chassis.constraints = Freeze::All; }
};

TEST_F(WheelTest, CreationMakesItsDummyAtTheWheelAndResetsTheTuning) {
  Object* dummy = w.dummyWheel.get();
  ASSERT_TRUE(dummy);
  EXPECT_EQ(dummy->name(), "DummyWheel");
  EXPECT_EQ(dummy->transform().parent(), &chassis.transform());
  EXPECT_EQ(dummy->transform().localPosition(), w.transform().localPosition());
  EXPECT_EQ(w.SuspensionSpring().spring(), 45000);
  EXPECT_EQ(w.SuspensionSpring().damper(), 3500);
  EXPECT_EQ(w.SuspensionSpring().targetPosition(), 0);
  EXPECT_EQ(w.ForwardFriction().extremumValue(), 6000);
  // Moving the centre moves the dummy and restarts the slip measurement there.
  w.Center({0, 0.1f, 0});
  EXPECT_NEAR(dummy->transform().position().y, 0.8f, 1e-5f);
  EXPECT_NEAR(w.m_prevPosition.y, 0.8f, 1e-5f);
  // Gone, the dummy's part is played by the wheel itself.
  world.destroy(*dummy);
  steps(1);
  EXPECT_EQ(&w.m_dummyWheel(), &w.transform());
}

TEST_F(WheelTest, AGroundedWheelCarriesItsBodyOnItsSpring) {
  chassis.constraints = Freeze::Rotation;
  steps(250);
  ASSERT_TRUE(w.IsGrounded());
  EXPECT_EQ(w.GizmoColor, kr_WheelCollider::kGrounded);
  // 100 kg on 45000 N/m.
  EXPECT_NEAR(w.m_suspensionCompression, 100 * 9.81f / 45000, 0.002f);
  EXPECT_NEAR(chassis.transform().position().y, 0.8f - w.m_suspensionCompression, 0.002f);
  EXPECT_NEAR(w.transform().localPosition().y, -(0.3f - w.m_suspensionCompression), 1e-5f);
  GroundHit hit;
  ASSERT_TRUE(w.GetGroundHit(hit));
  EXPECT_EQ(hit.collider, world.findObject("Floor")->getComponent<BoxCollider>());
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
  EXPECT_NEAR(hit.force.y, 100 * 9.81f, 5);
}

TEST_F(WheelTest, AnAirborneWheelPushesNothingButStillSpinsAndBrakesToExactlyZero) {
  chassis.useGravity = false;
  chassis.transform().setPosition({0, 5, 0});
  w.MotorTorque(100);
  steps(10);
  EXPECT_FALSE(w.IsGrounded());
  EXPECT_EQ(w.m_suspensionCompression, 0);
  EXPECT_EQ(w.GizmoColor, kr_WheelCollider::kAirborne);
  EXPECT_EQ(chassis.velocity(), glm::vec3(0));
  GroundHit hit;
  hit.forwardSlip = 7;
  EXPECT_FALSE(w.GetGroundHit(hit));
  EXPECT_EQ(hit.forwardSlip, 0);
  // torque / radius / mass × step, ten times
  EXPECT_NEAR(w.RPM(), 10 * 100 / 0.5f / 20 * 0.02f, 1e-4f);
  // A brake far stronger than the spin stops it dead and does not turn it back.
  w.MotorTorque(0);
  w.BrakeTorque(1e6f);
  steps(3);
  EXPECT_EQ(w.RPM(), 0);
}

TEST_F(WheelTest, SpinIsInDegreesPerSecondAndMassIsNeverZero) {
  chassis.useGravity = false;
  chassis.transform().setPosition({0, 5, 0});
  w.RPM(360);
  const float before = w.m_wheelRotationAngle;
  steps(50);
  EXPECT_NEAR(w.m_wheelRotationAngle - before, 360, 0.01f);  // one turn a second
  w.Mass(0);
  EXPECT_EQ(w.Mass(), 0.0001f);
  w.Mass(-3);
  EXPECT_EQ(w.Mass(), 0.0001f);
  w.Mass(35);
  EXPECT_EQ(w.Mass(), 35);
}

TEST_F(WheelTest, OverATriggerAGroundedWheelKeepsItsLastState) {
  hold();
  steps(2);
  ASSERT_TRUE(w.IsGrounded());
  const float compression = w.m_suspensionCompression;
  const glm::vec3 force = w.m_totalForce;
  ASSERT_GT(force.y, 0);
  Object& carpet = world.createObject("Carpet");
  carpet.transform().setPosition({0, 0.3f, 0});
  auto& trigger = carpet.addComponent<BoxCollider>();
  trigger.size = {4, 0.1f, 4};
  trigger.isTrigger = true;
  steps(3);
  EXPECT_TRUE(w.IsGrounded());
  EXPECT_EQ(w.m_suspensionCompression, compression);
  EXPECT_EQ(w.GizmoColor, kr_WheelCollider::kGrounded);
  EXPECT_EQ(w.m_raycastHit.collider.get(), &trigger);
  EXPECT_TRUE(w.m_raycastHit.trigger);
  // Still pushing with the spring of its last ground contact.
  EXPECT_NEAR(w.m_totalForce.y, compression * 45000, 0.5f);
}

TEST_F(WheelTest, CompressedPastItsTravelItTurnsRedAndRidesAboveItsDummy) {
  hold();
  chassis.transform().setPosition({0, 0.4f, 0});
  steps(2);
  EXPECT_NEAR(w.m_suspensionCompression, 0.4f, 1e-4f);
  EXPECT_EQ(w.GizmoColor, kr_WheelCollider::kBottomedOut);
  EXPECT_GT(w.transform().position().y, w.dummyWheel->transform().position().y);
}

TEST_F(WheelTest, AnUndrivenWheelRollsAtGroundSpeedWithinAFewSteps) {
  // Carried along at 3 m/s: rolling is 3 / 0.5 rad/s. However fast it spins or stands, the
  // ground winds it to that and not past it.
  chassis.isKinematic = true;
  const float rolling = glm::degrees(3 / 0.5f);
  for (float start : {0.f, 5000.f}) {
    SCOPED_TRACE(start);
    w.RPM(start);
    float nearest = 1e9f;
    for (int i = 0; i < 20; ++i) {
      chassis.movePosition(chassis.transform().position() + glm::vec3(0, 0, 3 * kStep));
      steps(1);
      if (i > 2) nearest = std::min(nearest, std::abs(w.RPM() - rolling));
      if (start == 0) EXPECT_LE(w.RPM(), rolling * 1.01f);
      else EXPECT_GE(w.RPM(), rolling * 0.99f);
    }
    EXPECT_LT(nearest, rolling * 0.01f);
  }
}

TEST_F(WheelTest, WithoutABodyItSaysSoAndStillFindsTheGround) {
  LogCapture log;
  Object& loose = world.createObject("Loose");
  loose.transform().setPosition({3, 0.7f, 0});
  kr_WheelCollider& alone = wheel(loose, {0, 0, 0}, "Alone");
  steps(2);
  EXPECT_TRUE(log.contains("Loose/Alone: no associated rigid body found", LogLevel::Error));
  EXPECT_TRUE(alone.IsGrounded());
  EXPECT_NEAR(alone.m_suspensionCompression, 0.1f, 1e-4f);
}

TEST_F(TowTest, TheOlderWheelTurnsItsModelAfterThePackagesWheel) {
  vehicle::Vehicle& car = vehicle::buildCar(world, {0, 0.65f, 0});
  car.getComponent<vehicle::VehicleInputReader>()->setEnabled(false);
  Object& model = world.createObject("Model", &car.transform());
  model.transform().setLocalEulerAngles({0, 20, 5});
  auto& old = world.createObject("OldWheel", &car.transform()).addComponent<Old::kr_WheelCollider>();
  old.col.vehicle = &car;
  old.Model = &model;
  car.setThrottleInput(1);
  steps(60);
  const vehicle::WheelState& state = car.wheelStates()[0];
  ASSERT_GT(car.speed(), 1);
  // The model's angle about x becomes the pose's times the speed; its own angles about y and z
  // (as it reads them now) stay.
  const glm::vec3 own = model.transform().localEulerAngles();
  const glm::quat expected = eulerToQuat({quatToEuler(state.rotation).x * car.speed(), own.y, own.z});
  steps(1);  // the older wheel reads the pose of the step before its own
  EXPECT_LT(angle(model.transform().localRotation(), expected), 0.01f);
}

}  // namespace
