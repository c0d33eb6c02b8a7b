#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <gmock/gmock.h>

using namespace engine;
using physicstest::PhysicsTest;

namespace {

TEST_F(PhysicsTest, DroppedBoxLandsAndRestsOnAStaticBox) {
  floor(0);
  Object& b = box("Crate", {0.3f, 3, -0.2f});
  steps(150);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(b.transform().position().x, 0.3f, 0.01f);
  EXPECT_LT(glm::length(body(b).velocity()), 0.05f);
  EXPECT_LT(angle(b.transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f);
  // Resting long enough, it falls asleep and stays put.
  steps(150);
  EXPECT_TRUE(body(b).isSleeping());
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
  Object& k = box("Lift", {0, 2, 0});
  body(k).isKinematic = true;
  steps(10);
  EXPECT_EQ(k.transform().position(), glm::vec3(0, 2, 0));
  k.transform().setPosition({1, 0.5f, 0});
  steps(1);
  EXPECT_EQ(k.transform().position(), glm::vec3(1, 0.5f, 0));
  // It pushes a dynamic body it moves into, and is not pushed back.
  Object& crate = box("Crate", {3, 0.5f, 0});
  body(crate).useGravity = false;
  for (int i = 0; i < 40; ++i) {
    body(k).movePosition(k.transform().position() + glm::vec3(0.05f, 0, 0));
    steps(1);
  }
  EXPECT_NEAR(k.transform().position().x, 3.0f, 1e-4f);
  EXPECT_GT(crate.transform().position().x, 3.9f);
}

// A sweep belongs to the next step, whatever syncs come before it: a query after something was
// added, or a second sync inside the step after a hook added something.
TEST_F(PhysicsTest, KinematicSweepSurvivesSyncsBeforeItsStep) {
  Object& k = box("Lift", {0, 2, 0});
  body(k).isKinematic = true;
  struct AddsInBeforeStep : Component {
    bool armed = false;
    void onCreate() override {
      world().subsystem<PhysicsWorld>()->beforeStep().join(*this, [this] {
        if (armed) world().createObject("Late").addComponent<BoxCollider>();
        armed = false;
      });
    }
  };
  auto& adder = world.createObject("Adder").addComponent<AddsInBeforeStep>();
  steps(2);
  body(k).movePosition({1, 2, 0});
  world.createObject("Marker").addComponent<BoxCollider>();
  physics.raycast({0, 10, 0}, {0, -1, 0}, 20);
  steps(1);
  EXPECT_EQ(k.transform().position(), glm::vec3(1, 2, 0));
  body(k).movePosition({2, 2, 0});
  adder.armed = true;
  steps(1);
  EXPECT_EQ(k.transform().position(), glm::vec3(2, 2, 0));
}

TEST_F(PhysicsTest, GravityCanBeSwitchedOffPerBody) {
  Object& floating = box("Balloon", {0, 5, 0});
  body(floating).useGravity = false;
  Object& falling = box("Stone", {3, 5, 0});
  steps(25);
  EXPECT_EQ(floating.transform().position().y, 5.0f);
  EXPECT_LT(falling.transform().position().y, 4.0f);
  body(floating).useGravity = true;
  steps(25);
  EXPECT_LT(floating.transform().position().y, 4.0f);
}

// One step of each force mode on a 2 kg body without gravity: the velocity it ends with.
struct ForceCase {
  ForceMode mode;
  glm::vec3 amount;
  float expectedVx;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
  Object& b = box("Puck", {0, 0, 0});
  body(b).mass = 2;
  body(b).useGravity = false;
  body(b).angularDrag = 0;
  steps(1);
  body(b).addForce(GetParam().amount, GetParam().mode);
  steps(1);
  EXPECT_NEAR(body(b).velocity().x, GetParam().expectedVx, 1e-5f);
  // Forces last one step only.
  steps(1);
  EXPECT_NEAR(body(b).velocity().x, GetParam().expectedVx, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, {100, 0, 0}, 100 / 2.f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, {10, 0, 0}, 10 * 0.02f},
                                           ForceCase{ForceMode::Impulse, {4, 0, 0}, 2},
                                           ForceCase{ForceMode::VelocityChange, {4, 0, 0}, 4}));

TEST_F(PhysicsTest, DragDividesVelocityEachStep) {
  Object& b = box("Leaf", {0, 0, 0});
  body(b).useGravity = false;
  body(b).drag = 5;
  body(b).setVelocity({10, 0, 0});
  steps(1);
  EXPECT_NEAR(body(b).velocity().x, 10 / (1 + 5 * 0.02f), 1e-3f);
}

TEST_F(PhysicsTest, ForceAtAPointTurnsTheBody) {
  Object& b = box("Plank", {0, 0, 0});
  body(b).useGravity = false;
  steps(1);
  // Pushing +X above the centre turns the top towards +X: a negative turn about Z.
  body(b).addForceAtPosition({10, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_GT(body(b).velocity().x, 0);
  EXPECT_LT(body(b).angularVelocity().z, -1.0f);
  EXPECT_NEAR(body(b).angularVelocity().x, 0, 1e-4f);
}

// Each frozen axis holds against what would otherwise move the body along or about it.
struct FreezeCase {
  const char* name;
  std::uint8_t freeze;
  glm::vec3 velocity;
  glm::vec3 spin;  // degrees per second
  bool gravity;
};

class FrozenAxes : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FrozenAxes, DoNotMove) {
  const FreezeCase& c = GetParam();
  Object& b = box("Block", {0, 5, 0});
  RigidBody& rb = body(b);
  rb.constraints = c.freeze;
  rb.useGravity = c.gravity;
  steps(1);
  rb.setVelocity(c.velocity);
  rb.setAngularVelocity(c.spin);
  rb.addForceAtPosition({0, 0, 30}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
  const glm::vec3 p0 = b.transform().position();
  const glm::vec3 e0 = b.transform().eulerAngles();
  steps(50);
  const glm::vec3 p = b.transform().position();
  const glm::vec3 e = b.transform().eulerAngles();
  if (c.freeze & Freeze::PositionX) {
    EXPECT_FLOAT_EQ(p.x, p0.x);
  }
  if (c.freeze & Freeze::PositionY) {
    EXPECT_FLOAT_EQ(p.y, p0.y);
  }
  if (c.freeze & Freeze::PositionZ) {
    EXPECT_FLOAT_EQ(p.z, p0.z);
  }
  if (c.freeze == Freeze::All) {
    EXPECT_LT(angle(b.transform().rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
  } else if (c.freeze & Freeze::Rotation) {
    EXPECT_NEAR(std::abs(deltaAngle(e.y, e0.y)), 0, 1e-3f) << "yaw";
  }
  // The free axes do move.
  if (!(c.freeze & Freeze::PositionZ)) {
    EXPECT_GT(std::abs(p.z - p0.z), 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrozenAxes,
    ::testing::Values(FreezeCase{"height", Freeze::PositionY, {0, 0, 0}, {0, 0, 0}, true},
                      FreezeCase{"sideways", Freeze::PositionX, {3, 0, 0}, {0, 0, 0}, false},
                      FreezeCase{"yaw", Freeze::RotationX | Freeze::RotationY | Freeze::RotationZ, {0, 0, 0}, {0, 90, 0}, false},
                      FreezeCase{"everything", Freeze::All, {3, 3, 3}, {90, 90, 90}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollidersOfDescendantsMakeOneCompoundBody) {
  floor(0);
  // A body whose own box sits high, and a child "leg" below it that reaches the floor first.
  Object& root = box("Cart", {0, 3, 0}, {2, 0.2f, 2});
  Object& leg = world.createObject("Leg", &root.transform());
  leg.transform().setLocalPosition({0, -1, 0});
  leg.addComponent<BoxCollider>().size = {1.2f, 1.8f, 1.2f};
  steps(150);
  // Resting on the leg: the leg's bottom is 1.9 below the root.
  EXPECT_NEAR(root.transform().position().y, 1.9f, 0.03f);
  EXPECT_EQ(physics.simulatedBodyCount(), 1u);
  // The automatic centre of mass lies between the two boxes, weighted by their volumes.
  const float vTop = 2 * 0.2f * 2, vLeg = 1.2f * 1.8f * 1.2f;
  EXPECT_NEAR(body(root).centerOfMass().y, -1 * vLeg / (vTop + vLeg), 1e-4f);
  body(root).setCenterOfMass({0, -0.5f, 0});
  steps(1);
  EXPECT_NEAR(body(root).worldCenterOfMass().y, root.transform().position().y - 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, DestroyingABodyLeavesItsCollidersStaticAndANewBodyTakesThemAgain) {
  floor(0);
  Object& shelf = box("Shelf", {0, 3, 0}, {2, 0.2f, 2});
  steps(2);
  world.destroy(body(shelf));
  steps(1);
  const float held = shelf.transform().position().y;
  // Static now: it stays in the air and carries what lands on it.
  Object& crate = box("Crate", {0, 5, 0});
  steps(120);
  EXPECT_EQ(shelf.transform().position().y, held);
  EXPECT_NEAR(crate.transform().position().y, held + 0.1f + 0.5f, 0.03f);
  // With a body again, the shelf falls to the floor.
  shelf.addComponent<RigidBody>().mass = 20;
  steps(150);
  EXPECT_NEAR(shelf.transform().position().y, 0.1f, 0.03f);
}

TEST_F(PhysicsTest, MountingACollidersObjectUnderABodyJoinsItToThatBody) {
  floor(0);
  Object& carrier = box("Carrier", {0, 1, 0}, {2, 0.4f, 2});
  body(carrier).mass = 50;
  Object& tool = box("Tool", {5, 0.5f, 0}, {1, 1, 1}, 5);
  steps(100);
  // Mounted: the tool loses its body and hangs under the carrier, reaching the floor first.
  world.destroy(body(tool));
  steps(1);
  carrier.transform().setPosition({0, 2, 0});
  tool.transform().setParent(&carrier.transform());
  tool.transform().setLocalPosition({0, -0.7f, 0});
  steps(100);
  EXPECT_EQ(physics.simulatedBodyCount(), 1u);
  EXPECT_NEAR(carrier.transform().position().y, 1.2f, 0.03f);
  EXPECT_NEAR(tool.transform().position().y, 0.5f, 0.03f);
  // Taken off again with a body of its own, it stays on the floor and the carrier drops to it.
  tool.transform().setParent(nullptr);
  tool.addComponent<RigidBody>().mass = 5;
  tool.transform().setPosition({5, 0.5f, 0});
  steps(100);
  EXPECT_EQ(physics.simulatedBodyCount(), 2u);
  EXPECT_NEAR(carrier.transform().position().y, 0.2f, 0.03f);
  EXPECT_NEAR(tool.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  Object& b = box("Ball", {0, 0, 0});
  body(b).useGravity = false;
  body(b).setVelocity({1, 0, 0});
  steps(5);
  b.transform().setPosition({10, 10, 10});
  steps(1);
  EXPECT_NEAR(b.transform().position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(b.transform().position().y, 10, 1e-4f);
  EXPECT_NEAR(body(b).velocity().x, 1, 1e-4f);
}

// Misuse from code or files is reported and leaves the simulation running.
TEST_F(PhysicsTest, BadValuesAreReportedAndNeverBreakTheSimulation) {
  LogCapture log;
  floor(0);
  Object& heavy = box("Weightless", {0, 2, 0});
  body(heavy).mass = -3;
  Object& odd = world.createObject("Odd");
  odd.transform().setPosition({10, 0, 10});
  odd.addComponent<BoxCollider>().size = {std::nanf(""), 1, 1};
  body(heavy).addForce({std::nanf(""), 0, 0});
  body(heavy).setVelocity({0, INFINITY, 0});
  steps(60);
  EXPECT_TRUE(log.contains("mass -3 must be positive", LogLevel::Warning));
  EXPECT_TRUE(log.contains("not a number", LogLevel::Warning));
  EXPECT_TRUE(log.contains("force and point must be finite", LogLevel::Warning) ||
              log.contains("force must be finite", LogLevel::Warning));
  EXPECT_TRUE(log.contains("velocity must be finite", LogLevel::Warning));
  const glm::vec3 p = heavy.transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, ACollidersBodyGoneItJoinsTheBodyAbove) {
  floor(0);
  // A carrier body with a passenger that has a body of its own, hanging below the carrier.
  Object& carrier = box("Carrier", {0, 3, 0}, {2, 0.2f, 2}, 10);
  Object& passenger = box("Passenger", {0, 2, 0}, {0.5f, 1.6f, 0.5f}, 1);
  passenger.transform().setParent(&carrier.transform());
  body(passenger).isKinematic = true;  // held in place under the carrier for now
  steps(1);
  EXPECT_EQ(physics.simulatedBodyCount(), 2u);
  world.destroy(body(passenger));
  steps(120);
  // One body now, standing on the passenger's box: its bottom is 1.8 below the carrier.
  EXPECT_EQ(physics.simulatedBodyCount(), 1u);
  EXPECT_EQ(passenger.getComponent<Collider>()->attachedRigidbody(), &body(carrier));
  EXPECT_NEAR(carrier.transform().position().y, 1.8f, 0.03f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AStaticColliderMovedByCodeIsMetAtItsNewPlace) {
  floor(0);
  Object& lift = box("Lift", {0, 0.25f, 0}, {3, 0.5f, 3}, 0);
  Object& crate = box("Crate", {0, 1, 0});
  steps(200);
  ASSERT_TRUE(body(crate).isSleeping());
  ASSERT_NEAR(crate.transform().position().y, 1.0f, 0.02f);
  // Raised under the sleeping crate: the crate wakes and is carried up.
  for (int i = 0; i < 20; ++i) {
    lift.transform().setPosition(lift.transform().position() + glm::vec3(0, 0.05f, 0));
    steps(1);
  }
  steps(20);
  EXPECT_NEAR(crate.transform().position().y, 2.0f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({1.2f, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object().name(), "Lift");
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AKinematicBodyOnAMovingBodyIsCarriedAtItsSpeed) {
  // A cart gliding at 5 m/s with a kinematic box riding on it, as a load held in place.
  Object& cart = box("Cart", {0, 5, 0}, {2, 0.2f, 2}, 10);
  body(cart).useGravity = false;
  Object& rider = box("Rider", {0, 5.6f, 0}, {0.5f, 0.5f, 0.5f}, 1);
  rider.transform().setParent(&cart.transform());
  body(rider).isKinematic = true;
  steps(1);
  body(cart).setVelocity({5, 0, 0});
  steps(50);
  // The physics meets it where it is shown, moving with the cart.
  const glm::vec3 shown = rider.transform().position();
  ASSERT_GT(shown.x, 4.5f);
  EXPECT_NEAR(body(rider).position().x, shown.x, 1e-3f);
  EXPECT_NEAR(body(rider).velocity().x, 5, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(shown + glm::vec3(0, 3, 0), {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object().name(), "Rider");
  EXPECT_NEAR(hit.point.y, 5.85f, 1e-3f);
}

}  // namespace
