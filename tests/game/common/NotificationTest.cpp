/*
 * Checks the static helpers that copy a placement between transforms, turn a product into an
 * index, swap which of two objects is active and wire a marker's callbacks. A placement is read
 * into a plain value in world space, which can be applied to a transform under another parent, to
 * a simulated body or saved as JSON. Rotation is compared as an angle between orientations where
 * the parents differ, and exactly where the value is only copied. The swap and the wiring are also
 * given null pointers, which they have to skip.
 */
#include "game/common/Notification.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(Notification, SnapshotOfAPlacementRestoresItUnderAnotherParent) {
  engine::World world;
  engine::Object& tilted = world.createObject("Tilted");
  // The parent is moved, turned and scaled so that the source's local and world values differ; a
  // snapshot of local values would fail the checks below.
  tilted.transform().setLocalPosition({3, -1, 7});
  tilted.transform().setLocalEulerAngles({10, 250, -30});
  tilted.transform().setLocalScale({2, 2, 2});
  engine::Object& source = world.createObject("Source", &tilted.transform());
  source.transform().setLocalPosition({1, 2, 3});
  source.transform().setLocalEulerAngles({20, 45, 5});

  const TransfromObj snapshot = Notification::GetTransformValues(source.transform());
  EXPECT_EQ(snapshot.position, source.transform().position());
  EXPECT_EQ(snapshot.rotation, source.transform().eulerAngles());

  engine::Object& other = world.createObject("Other");
  other.transform().setLocalEulerAngles({0, 90, 0});
  engine::Object& target = world.createObject("Target", &other.transform());
  Notification::SetTransformValues(target.transform(), snapshot);

  const glm::vec3 p = target.transform().position();
  EXPECT_NEAR(p.x, snapshot.position.x, 1e-4f);
  EXPECT_NEAR(p.y, snapshot.position.y, 1e-4f);
  EXPECT_NEAR(p.z, snapshot.position.z, 1e-4f);
  // One orientation can be written as several Euler triples, so the angle between the two
  // rotations is compared instead of the triples.
  EXPECT_LT(engine::angle(target.transform().rotation(), source.transform().rotation()), 1e-2f);
  // Setting the rotation after the position must not move the object again.
  const TransfromObj again = Notification::GetTransformValues(target.transform());
  EXPECT_NEAR(glm::length(again.position - snapshot.position), 0, 1e-4f);
}

// A start pose or a spawn point applied to a moving, interpolated vehicle puts it there at once:
// the simulation has it there, and the next frames show it there rather than on the way.
TEST(Notification, ASnapshotAppliedToABodyTeleportsIt) {
  engine::World world;
  engine::PhysicsWorld physics(world);
  engine::Object& car = world.createObject("Car");
  car.addComponent<engine::BoxCollider>();
  auto& body = car.addComponent<engine::RigidBody>();
  body.useGravity = false;
  body.interpolate = true;
  body.setVelocity({10, 0, 0});
  // Gives the car some movement along x first, so that interpolation has old poses it could
  // wrongly blend from.
  world.runFrames(10);
  Notification::SetTransformValues(car.transform(), TransfromObj{{0, 0, 50}, {0, 90, 0}});
  // Read before another frame runs: the body itself must already be there, not just the transform.
  EXPECT_EQ(body.position(), glm::vec3(0, 0, 50));
  world.frame(1.0 / 60);
  // The car may still be moving at 10 units per second, about 0.17 in this frame. The tolerance
  // allows that drift but not a pose part of the way from the old track.
  EXPECT_NEAR(glm::length(car.transform().position() - glm::vec3(0, 0, 50)), 0, 0.21f);
  EXPECT_LT(engine::angle(car.transform().rotation(), engine::eulerToQuat({0, 90, 0})), 1e-2f);
}

TEST(Notification, SnapshotJsonNamesItsMembersAndReadsBackExactly) {
  // Values such as -0.1f and 359.99f have no exact decimal form of a few digits, so the text must
  // carry enough digits to give the same floats back.
  const TransfromObj saved{{1.5f, -0.1f, 1e6f}, {359.99f, 0.001f, 90}};
  const std::string text = engine::toJsonText(saved);
  // Position 0 means that `position` is the very first member in the text.
  EXPECT_EQ(text.find("{\"position\":{\"x\":"), 0u) << text;
  EXPECT_NE(text.find("\"rotation\":{\"x\":"), std::string::npos) << text;
  TransfromObj loaded;
  // A false result means the text was read without an error.
  ASSERT_FALSE(engine::fromJsonText(text, loaded));
  EXPECT_EQ(loaded.position, saved.position);
  EXPECT_EQ(loaded.rotation, saved.rotation);
}

TEST(Notification, EnumIndexIsThePositionOfTheName) {
  struct Case {
    ProductNames value;
    int index;
  };
  // Values outside the enum, 9 and -1 here, give 0, the same answer as Wheat, so a caller cannot
  // tell them apart by the index.
  for (const Case& c :
       {Case{ProductNames::Wheat, 0}, Case{ProductNames::Rice, 2}, Case{ProductNames::Milk, 3},
        Case{ProductNames::Null, 5}, Case{static_cast<ProductNames>(9), 0}, Case{static_cast<ProductNames>(-1), 0}}) {
    EXPECT_EQ(Notification::GetEnumIndex(c.value), c.index) << static_cast<int>(c.value);
  }
}

TEST(Notification, SetActiveOtherSwitchesOffThenOnAndSkipsWhatIsMissing) {
  engine::World world;
  engine::Object& a = world.createObject("A");
  engine::Object& b = world.createObject("B");
  b.setActive(false);
  Notification::SetActiveOther(&a, &b);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  // Off and on the same object: it ends on.
  Notification::SetActiveOther(&b, &b);
  EXPECT_TRUE(b.activeSelf());
  // `a` has been off since the first call, so finding it on shows that a missing first object does
  // not stop the second from being switched.
  Notification::SetActiveOther(nullptr, &a);
  EXPECT_TRUE(a.activeSelf());
  Notification::SetActiveOther(&a, nullptr);
  EXPECT_FALSE(a.activeSelf());
}

TEST(Notification, SetEventsWiresTheMarkersThreeCallables) {
  // A type local to this test, so SetEvents can rely only on the three member names and not on a
  // particular marker class.
  struct Marker {
    std::function<void(const std::string&)> TriggerEnter, TriggerStay, TriggerExit;
  };
  Marker marker;
  std::string heard;
  Notification::SetEvents(
      &marker, [&](const std::string& c) { heard += "enter:" + c + " "; },
      [&](const std::string& c) { heard += "stay:" + c + " "; }, [&](const std::string& c) { heard += "exit:" + c; });
  marker.TriggerEnter("Trailler");
  marker.TriggerStay("Trailler");
  marker.TriggerExit("Trailler");
  EXPECT_EQ(heard, "enter:Trailler stay:Trailler exit:Trailler");

  // The cast gives the null pointer a type for the template to work with; the call has to return
  // without touching a marker.
  Notification::SetEvents(static_cast<Marker*>(nullptr), marker.TriggerEnter, marker.TriggerStay, marker.TriggerExit);
}

}  // namespace
