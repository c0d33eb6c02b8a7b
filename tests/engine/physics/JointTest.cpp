#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/ConfigurableJoint.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using physicstest::ContactLog;
using physicstest::Journal;
using physicstest::PhysicsTest;

namespace {

// A bob hanging 2 m below a point fixed in the world, free to swing ±30 degrees about X only.
struct PendulumTest : PhysicsTest {
  const glm::vec3 pivot{0, 5, 0};
  Object& bob = box("Bob", {0, 3, 0}, glm::vec3(0.4f), 2);
  ConfigurableJoint& joint = bob.addComponent<ConfigurableJoint>();

  PendulumTest() {
    joint.anchor = {0, 2, 0};
    joint.setLinearMotion(JointMotion::Locked);
    joint.angularXMotion = JointMotion::Limited;
    joint.setAngularLimit(0, -30, 30);
    joint.angularYMotion = JointMotion::Locked;
    joint.angularZMotion = JointMotion::Locked;
  }
  float anchorDrift() const { return glm::length(bob.transform().transformPoint(joint.anchor) - pivot); }
  float swing() const { return angle(bob.transform().up(), glm::vec3(0, 1, 0)); }
};

TEST_F(PendulumTest, StaysOnItsAnchorAndWithinItsLimits) {
  steps(1);
  EXPECT_TRUE(joint.active());
  // Fast enough to swing about 55 degrees if nothing stopped it. The solver stops a blow this
  // hard within a few degrees and centimetres, and holds exactly once it is resting.
  body(bob).setVelocity({0, 0, 4});
  float widest = 0, drift = 0;
  for (int i = 0; i < 200; ++i) {
    steps(1);
    widest = std::max(widest, swing());
    drift = std::max(drift, anchorDrift());
  }
  EXPECT_GT(widest, 28.f);
  EXPECT_LT(widest, 35.f);
  EXPECT_LT(drift, 0.08f);
  body(bob).drag = 3;
  steps(300);
  EXPECT_LT(anchorDrift(), 0.005f);
  EXPECT_LT(swing(), 1.f);
  // The locked axis does not swing sideways.
  body(bob).setVelocity({3, 0, 0});
  steps(50);
  EXPECT_NEAR(bob.transform().position().x, 0, 0.03f);
}

TEST_F(PendulumTest, IsRebuiltWhenTheBodyComesBack) {
  steps(2);
  world.destroy(body(bob));
  steps(1);
  EXPECT_FALSE(joint.active());
  bob.addComponent<RigidBody>().mass = 2;
  steps(1);
  EXPECT_TRUE(joint.active());
  body(bob).setVelocity({0, 0, 4});
  steps(100);
  EXPECT_LT(anchorDrift(), 0.03f);
  EXPECT_LT(swing(), 33.f);
}

TEST_F(PhysicsTest, AJointedTowFollowsItsPuller) {
  // A puller driven along +Z and a tow jointed behind it, free to yaw ±90 degrees, as a hitch.
  Object& puller = box("Puller", {0, 1, 0}, {1, 1, 2}, 100);
  Object& tow = box("Tow", {0, 1, -2.5f}, {1, 1, 2}, 50);
  for (Object* o : {&puller, &tow}) body(*o).useGravity = false;
  auto& hitch = tow.addComponent<ConfigurableJoint>();
  hitch.connectedBody = &body(puller);
  hitch.anchor = {0, 0, 1.25f};
  hitch.setLinearMotion(JointMotion::Locked);
  hitch.setAngularMotion(JointMotion::Limited);
  hitch.setAngularLimit(0, -30, 30);
  hitch.setAngularLimit(1, 90);
  hitch.setAngularLimit(2, 10);
  float drift = 0;
  for (int i = 0; i < 150; ++i) {
    body(puller).setVelocity({i > 75 ? 2.f : 0.f, 0, 5});
    steps(1);
    glm::vec3 a = tow.transform().transformPoint(hitch.anchor);
    glm::vec3 b = puller.transform().transformPoint({0, 0, -1.25f});
    drift = std::max(drift, glm::length(a - b));
  }
  EXPECT_LT(drift, 0.05f);
  EXPECT_GT(tow.transform().position().z, 10);
  // The puller's shape changes (something is mounted on it): the hitch is rebuilt and holds.
  Object& mounted = world.createObject("Mounted", &puller.transform());
  mounted.transform().setLocalPosition({0, 0.75f, 0});
  mounted.addComponent<BoxCollider>().size = {1, 0.5f, 1};
  for (int i = 0; i < 50; ++i) {
    body(puller).setVelocity({0, 0, 5});
    steps(1);
  }
  EXPECT_TRUE(hitch.active());
  EXPECT_LT(glm::length(tow.transform().transformPoint(hitch.anchor) - puller.transform().transformPoint({0, 0, -1.25f})),
            0.05f);
}

TEST_F(PhysicsTest, JoinedBodiesCollideOnlyWhenAllowed) {
  Journal journal;
  auto pair = [&](float x, bool collide) {
    Object& a = box("A", {x, 0, 0});
    Object& b = box("B", {x + 0.5f, 0, 0});
    body(a).useGravity = body(b).useGravity = false;
    b.addComponent<ContactLog>(journal, collide ? "Colliding" : "Passing");
    auto& j = b.addComponent<ConfigurableJoint>();
    j.connectedBody = &body(a);
    j.enableCollision = collide;
  };
  pair(0, false);
  pair(10, true);
  steps(3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Colliding:collision-enter:A"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Passing:collision-enter:A"), 0);
}

TEST_F(PhysicsTest, AJointWithoutABodyIsReported) {
  LogCapture log;
  Object& lonely = box("Lonely", {0, 0, 0}, glm::vec3(1), 0);
  auto& j = lonely.addComponent<ConfigurableJoint>();
  steps(2);
  EXPECT_FALSE(j.active());
  EXPECT_TRUE(log.contains("needs an active RigidBody", LogLevel::Warning));
}

}  // namespace
