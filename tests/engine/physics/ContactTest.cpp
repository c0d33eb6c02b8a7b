#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using physicstest::ContactLog;
using physicstest::Journal;
using physicstest::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

long count(const Journal& j, const std::string& entry) { return std::count(j.begin(), j.end(), entry); }

// One receiver's entries with runs of identical ones folded into one, to read the order of phases.
Journal phases(const Journal& j, const std::string& receiver) {
  Journal out;
  for (const std::string& e : j) {
    if (e.rfind(receiver + ":", 0) != 0) continue;
    if (out.empty() || out.back() != e) out.push_back(e);
  }
  return out;
}

struct ContactTest : PhysicsTest {
  Journal journal;

  // A static trigger zone at the origin, listened to.
  Object& zone(const std::string& name = "Zone") {
    Object& z = box(name, {0, 0, 0}, {2, 2, 2}, 0);
    z.getComponent<BoxCollider>()->isTrigger = true;
    z.addComponent<ContactLog>(journal, name);
    return z;
  }
  // A kinematic ball, listened to.
  Object& visitor(const glm::vec3& at) {
    Object& v = sphere("Visitor", at, 0.25f);
    body(v).isKinematic = true;
    v.addComponent<ContactLog>(journal, "Visitor");
    return v;
  }
};

TEST_F(ContactTest, TriggerHearsEnterOnceStayEveryStepThenExitOnce) {
  zone();
  Object& v = visitor({-3, 0, 0});
  int inside = 0;
  for (int i = 0; i <= 60; ++i) {
    v.transform().setPosition({-3 + 0.1f * static_cast<float>(i), 0, 0});
    steps(1);
    const float x = v.transform().position().x;
    if (std::abs(x) < 1.25f - 0.02f) ++inside;
  }
  EXPECT_THAT(phases(journal, "Zone"),
              ElementsAre("Zone:trigger-enter:Visitor", "Zone:trigger-stay:Visitor", "Zone:trigger-exit:Visitor"));
  EXPECT_THAT(phases(journal, "Visitor"),
              ElementsAre("Visitor:trigger-enter:Zone", "Visitor:trigger-stay:Zone", "Visitor:trigger-exit:Zone"));
  // Within a step the pair's two sides hear the same event, one after the other.
  EXPECT_EQ(journal[0], "Zone:trigger-enter:Visitor");
  EXPECT_EQ(journal[1], "Visitor:trigger-enter:Zone");
  EXPECT_EQ(count(journal, "Zone:trigger-enter:Visitor"), 1);
  EXPECT_EQ(count(journal, "Zone:trigger-exit:Visitor"), 1);
  // Stay in every step after the enter while the ball overlaps (its edge within the contact offset).
  EXPECT_NEAR(static_cast<double>(count(journal, "Zone:trigger-stay:Visitor")), inside - 1, 1);
}

// Each way of taking a collider away ends its contacts at once, the other side hearing the exit.
enum class Removal { DisableCollider, DeactivateObject, DestroyObject };

class ContactRemoval : public ContactTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(ContactRemoval, EndsContactsWithAnExitOnBothSides) {
  Object& z = zone();
  Object& v = visitor({0, 0, 0});
  steps(3);
  ASSERT_EQ(count(journal, "Zone:trigger-enter:Visitor"), 1);
  journal.clear();
  switch (GetParam()) {
    case Removal::DisableCollider: v.getComponent<SphereCollider>()->setEnabled(false); break;
    case Removal::DeactivateObject: v.setActive(false); break;
    case Removal::DestroyObject: world.destroy(v); break;
  }
  if (GetParam() == Removal::DestroyObject) steps(1);  // destruction happens at the end of the frame
  EXPECT_EQ(count(journal, "Zone:trigger-exit:Visitor"), 1);
  EXPECT_EQ(count(journal, "Zone:trigger-enter:Visitor"), 0);
  // An object that goes inactive, or is destroyed, reads as inactive before its collider's exit:
  // its own components have had their disable hooks and hear nothing more.
  EXPECT_EQ(count(journal, "Visitor:trigger-exit:Zone"), GetParam() == Removal::DisableCollider ? 1 : 0);
  journal.clear();
  steps(5);
  EXPECT_THAT(journal, IsEmpty());
  // Coming back is a new enter.
  if (GetParam() == Removal::DisableCollider) {
    v.getComponent<SphereCollider>()->setEnabled(true);
    steps(1);
    EXPECT_EQ(count(journal, "Zone:trigger-enter:Visitor"), 1);
  } else if (GetParam() == Removal::DeactivateObject) {
    v.setActive(true);
    steps(1);
    EXPECT_EQ(count(journal, "Zone:trigger-enter:Visitor"), 1);
  }
  (void)z;
}

INSTANTIATE_TEST_SUITE_P(Table, ContactRemoval,
                         ::testing::Values(Removal::DisableCollider, Removal::DeactivateObject, Removal::DestroyObject));

TEST_F(ContactTest, ADyingBodyHearsNothingAfterItsDisable) {
  // The body's listener is disabled before the trigger on its child goes, in the same
  // destruction; the trigger's exit reaches the zone only.
  zone();
  Object& cart = world.createObject("Cart");
  cart.addComponent<RigidBody>().isKinematic = true;
  cart.addComponent<ContactLog>(journal, "Cart");
  Object& sensor = world.createObject("Sensor", &cart.transform());
  auto& trigger = sensor.addComponent<SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 0.3f;
  steps(2);
  ASSERT_EQ(count(journal, "Cart:trigger-enter:Zone"), 1);
  journal.clear();
  world.destroy(cart);
  steps(1);  // its step still hears the stay; the destruction at its end ends the contact
  EXPECT_EQ(count(journal, "Zone:trigger-exit:Sensor"), 1);
  EXPECT_EQ(count(journal, "Cart:trigger-exit:Zone"), 0);
}

TEST_F(ContactTest, CollisionReachesTheColliderObjectItsBodyObjectAndTheOtherSide) {
  Object& ground = floor(0);
  ground.addComponent<ContactLog>(journal, "Floor");
  // A body on the root, its only collider on a child.
  Object& cart = world.createObject("Cart");
  cart.transform().setPosition({0, 2, 0});
  cart.addComponent<RigidBody>();
  auto& cartLog = cart.addComponent<ContactLog>(journal, "Cart");
  Object& wheel = world.createObject("Wheel", &cart.transform());
  wheel.addComponent<BoxCollider>();
  auto& wheelLog = wheel.addComponent<ContactLog>(journal, "Wheel");
  steps(60);
  EXPECT_EQ(count(journal, "Cart:collision-enter:Floor"), 1);
  EXPECT_EQ(count(journal, "Wheel:collision-enter:Floor"), 1);
  EXPECT_EQ(count(journal, "Floor:collision-enter:Wheel"), 1);
  EXPECT_GT(count(journal, "Floor:collision-stay:Wheel"), 10);
  // Seen from the falling side: the floor pushes up, and the two met at the falling speed.
  const Collision& hit = wheelLog.lastEnter;
  EXPECT_EQ(hit.collider, ground.getComponent<Collider>());
  EXPECT_EQ(hit.rigidBody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);
    EXPECT_NEAR(p.point.y, 0, 0.1f);  // the step that finds the contact may overshoot by a few cm
    EXPECT_EQ(p.thisCollider, wheel.getComponent<Collider>());
  }
  EXPECT_LT(hit.relativeVelocity.y, -5);  // fell 1.5 m: about 5.4 m/s
  EXPECT_EQ(cartLog.lastEnter.collider, hit.collider);
}

TEST_F(ContactTest, WhoTouchesWhom) {
  // A static trigger with a static box in it hears nothing; a kinematic body in a trigger counts;
  // two kinematic bodies pass through each other without a collision.
  Object& z = zone();
  Object& still = box("Still", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, 0);
  still.addComponent<ContactLog>(journal, "Still");
  Object& a = box("A", {10, 0, 0});
  body(a).isKinematic = true;
  a.addComponent<ContactLog>(journal, "A");
  Object& b = box("B", {10.5f, 0, 0});
  body(b).isKinematic = true;
  steps(3);
  EXPECT_THAT(journal, IsEmpty());
  body(b).isKinematic = false;
  body(b).useGravity = false;
  steps(1);
  EXPECT_EQ(count(journal, "A:collision-enter:B"), 1);
  journal.clear();
  visitor({0, 0, 0});
  steps(1);
  EXPECT_EQ(count(journal, "Zone:trigger-enter:Visitor"), 1);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& e) { return e.rfind("Still:", 0) == 0; }), 0);
  (void)z;
}

TEST_F(ContactTest, TriggerOnAMovingBodyTravelsWithIt) {
  // A body carrying a trigger on a child falls past a static marker: the marker hears the
  // trigger, and so does the body's object.
  Object& marker = box("Marker", {0, 2, 0}, {3, 0.5f, 3}, 0);
  marker.addComponent<ContactLog>(journal, "Marker");
  Object& carrier = box("Carrier", {0, 6, 0}, {0.5f, 0.5f, 0.5f});
  carrier.addComponent<ContactLog>(journal, "Carrier");
  Object& sensor = world.createObject("Sensor", &carrier.transform());
  sensor.transform().setLocalPosition({0, -1, 0});
  auto& trigger = sensor.addComponent<SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 0.3f;
  // The marker stops the carrier's own box; the sensor below it overlaps the marker meanwhile.
  steps(80);
  EXPECT_EQ(count(journal, "Marker:trigger-enter:Sensor"), 1);
  EXPECT_EQ(count(journal, "Carrier:trigger-enter:Marker"), 1);
  EXPECT_EQ(count(journal, "Carrier:collision-enter:Marker"), 1);
  EXPECT_NEAR(carrier.transform().position().y, 2.5f, 0.03f);
}

TEST_F(ContactTest, LayersThatDoNotCollidePassThroughEachOther) {
  floor(0);
  Object& ghost = box("Ghost", {0, 2, 0});
  ghost.setLayer(Layers::kHurdles);
  Object& solid = box("Solid", {3, 2, 0});
  physics.layers().setCollides(Layers::kDefault, Layers::kHurdles, false);
  steps(100);
  EXPECT_LT(ghost.transform().position().y, -5);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, AHookThatDisablesAColliderSeesNoStrayEvents) {
  // The zone switches the visitor's collider off from its enter hook: the visitor, which never
  // heard the enter, hears nothing; the zone hears the exit at once.
  struct Switcher : Component {
    Collider* target = nullptr;
    void onTriggerEnter(Collider& other) override {
      if (&other == target) other.setEnabled(false);
    }
  };
  Object& z = zone();
  Object& v = visitor({0, 0, 0});
  z.addComponent<Switcher>().target = v.getComponent<Collider>();
  steps(3);
  EXPECT_THAT(journal, ElementsAre("Zone:trigger-enter:Visitor", "Zone:trigger-exit:Visitor"));
}

}  // namespace
