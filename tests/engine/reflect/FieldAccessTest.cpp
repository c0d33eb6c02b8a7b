/*
 * Exercises reading and writing component fields by text, with one path naming the object
 * ("Farm/Shed") and another the field ("Probe.points[1].x"). The fixture builds a new small world
 * for each test, so a write in one test does not reach the next. Calls return an optional error
 * where std::nullopt means success, and reads put their value in an out parameter. After a
 * successful write the tests look at the live objects, not at a second read.
 */
#include "ReflectTypes.h"

#include "engine/core/World.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldAccess.h"

#include <gtest/gtest.h>

using namespace engine;
using reflecttest::Probe;

namespace {

class FieldAccessTest : public testing::Test {
 protected:
  FieldAccessTest() {
    registry.registerComponent<Probe>("Probe");
    Object& farm = world.createObject("Farm");
    Object& shed = world.createObject("Shed", &farm.transform());
    shed.transform().setLocalPosition({1, 3, 0});
    shed.transform().setLocalEulerAngles({0, 90, 0});
    probe = &shed.addComponent<Probe>();
    probe->speed = 2;
    probe->points = {{1, 2, 3}, {4, 5, 6}};
    probe->home = {{0, 0, 8}, 1};
    probe->target = farm;
    // A second component of the same type on one object is addressed as Probe[1]; plain Probe
    // means the first. Its partner stays unset, so it reads as null.
    second = &shed.addComponent<Probe>();
    second->speed = 7;
  }

  World world;
  ComponentRegistry registry;
  // Declared after world and registry because members are initialised in declaration order and
  // this one is built from both.
  FieldAccess access{world, registry};
  Probe* probe = nullptr;
  Probe* second = nullptr;
};

}  // namespace

TEST_F(FieldAccessTest, ReadsAnyFieldByPath) {
  struct Case {
    const char* field;
    Json expected;
  };
  const Case cases[] = {
      {"Probe.speed", 2.0},
      {"Probe.points[1].x", 4.0},
      {"Probe.points[1]", Json{{"x", 4.0}, {"y", 5.0}, {"z", 6.0}}},
      {"Probe.home.position.z", 8.0},
      {"Probe.target", "Farm"},
      {"Probe[1].speed", 7.0},
      {"Probe[1].partner", nullptr},
      {"Transform.position.y", 3.0},
      {"Transform.rotation.y", 90.0},
  };
  for (const Case& c : cases) {
    Json out;
    ASSERT_EQ(access.read("Farm/Shed", c.field, out), std::nullopt) << c.field;
    // Floats get a tolerance because a rotation set as Euler angles may not come back as exactly
    // 90; the other values must match exactly.
    if (c.expected.is_number_float()) {
      EXPECT_NEAR(out.get<double>(), c.expected.get<double>(), 1e-4) << c.field;
    } else {
      EXPECT_EQ(out, c.expected) << c.field;
    }
  }
  // Without a field name the path reads the whole component as an object, here the first Probe,
  // whose speed is 2 and not 7.
  Json whole;
  ASSERT_EQ(access.read("Farm/Shed", "Probe", whole), std::nullopt);
  EXPECT_EQ(whole["speed"], 2.0);
}

TEST_F(FieldAccessTest, WritesAreTypedAndAllOrNothing) {
  ASSERT_EQ(access.write("Farm/Shed", "Probe.points[0].y", 9), std::nullopt);
  EXPECT_EQ(probe->points[0], glm::vec3(1, 9, 3));
  ASSERT_EQ(access.writeText("Farm/Shed", "Probe[1].speed", "2.5"), std::nullopt);
  EXPECT_EQ(second->speed, 2.5f);
  // writeText takes a bare object path for a reference, without JSON quotes.
  ASSERT_EQ(access.writeText("Farm/Shed", "Probe.target", "Farm/Shed"), std::nullopt);
  EXPECT_EQ(probe->target->name(), "Shed");
  ASSERT_EQ(access.writeText("Farm/Shed", "Probe[1].partner", "Farm/Shed:Probe"), std::nullopt);
  EXPECT_EQ(second->partner, probe);
  // Only x is given, so y and z keep their values: (1, 3, 0) becomes (5, 3, 0).
  ASSERT_EQ(access.writeText("Farm/Shed", "Transform.position", R"({"x": 5})"), std::nullopt);
  EXPECT_EQ(world.findPath("Farm/Shed")->transform().localPosition(), glm::vec3(5, 3, 0));

  auto error = access.writeText("Farm/Shed", "Probe.speed", "fast");
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("parse error"), std::string::npos);
  // The radius of 4 is valid, but the bad position.x must stop the whole write, so the radius
  // stays 1.
  error = access.write("Farm/Shed", "Probe.home", Json{{"radius", 4}, {"position", {{"x", "left"}}}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text(), R"(Probe.home.position.x: expected a number, got "left")");
  EXPECT_EQ(probe->home.radius, 1);
  error = access.writeText("Farm/Shed", "Probe.target", "Farm/Barn");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text(), "Probe.target: no object at path 'Farm/Barn'");
  EXPECT_EQ(probe->target->name(), "Shed");
}

TEST_F(FieldAccessTest, ErrorsSayHowFarThePathWent) {
  struct Case {
    const char* object;
    const char* field;
    const char* text;
  };
  // The path in front of a message ends where resolving stopped: for Probe.points[0]x it is
  // Probe.points[0]. A missing object is reported with no field path at all.
  const Case cases[] = {
      {"Farm/Barn", "Probe.speed", "no object at path 'Farm/Barn'"},
      {"Farm/Shed", "Light.speed", "Light: no such component on 'Farm/Shed' (it has Transform, Probe, Probe[1])"},
      {"Farm/Shed", "Probe.sped",
       "Probe.sped: no field 'sped' in Probe (it has speed, points, home, target, partner, watched)"},
      {"Farm/Shed", "Probe.points[5]", "Probe.points[5]: index 5 is out of range (2 elements)"},
      {"Farm/Shed", "Probe.points[x]", "Probe.points[x]: '[x]' is not an index"},
      {"Farm/Shed", "Probe.points[1", "Probe.points[1: missing ']'"},
      {"Farm/Shed", "Probe.speed.x", "Probe.speed.x: a float has no member 'x'"},
      {"Farm/Shed", "Probe.points.x", "Probe.points.x: a list of vec3 has no member 'x'"},
      {"Farm/Shed", "Probe.home[0]", "Probe.home[0]: a reflecttest::CheckPoint has no elements to index"},
      {"Farm/Shed", "Probe.points[0]x", "Probe.points[0]: expected '.' or '[' after ']'"},
      {"Farm/Shed", "Probe..speed", "Probe..: a '.' must be followed by a name"},
      {"Farm/Shed", "Transform.spin", "Transform.spin: no field 'spin' in engine::TransformFields (it has position, rotation, scale)"},
  };
  for (const Case& c : cases) {
    Json out;
    auto error = access.read(c.object, c.field, out);
    ASSERT_TRUE(error) << c.field;
    EXPECT_EQ(error->text(), c.text);
  }
}

TEST_F(FieldAccessTest, WorldPlacementIsReadOnlyAndFollowsTheParents) {
  // The farm is not rotated, so the shed's world x is 10 + 1 = 11. Its own 90 degree turn about Y
  // points forward along +X.
  world.findPath("Farm")->transform().setPosition({10, 0, 0});
  Json x, forward;
  ASSERT_EQ(access.read("Farm/Shed", "World.position.x", x), std::nullopt);
  EXPECT_NEAR(x.get<double>(), 11.0, 1e-4);
  ASSERT_EQ(access.read("Farm/Shed", "World.forward.x", forward), std::nullopt);
  EXPECT_NEAR(forward.get<double>(), 1.0, 1e-4);
  auto error = access.writeText("Farm/Shed", "World.position.x", "3");
  ASSERT_TRUE(error);
  EXPECT_NE(error->text().find("read only"), std::string::npos);
}

TEST_F(FieldAccessTest, ObjectStateReadsAndSets) {
  Json active, inHierarchy;
  // Switching off the parent leaves the shed's own flag true, while its state in the hierarchy
  // becomes false.
  ASSERT_EQ(access.writeText("Farm", "Object.active", "false"), std::nullopt);
  EXPECT_FALSE(world.findPath("Farm")->activeSelf());
  ASSERT_EQ(access.read("Farm/Shed", "Object.active", active), std::nullopt);
  ASSERT_EQ(access.read("Farm/Shed", "Object.activeInHierarchy", inHierarchy), std::nullopt);
  EXPECT_EQ(active, true);
  EXPECT_EQ(inHierarchy, false);
  ASSERT_EQ(access.writeText("Farm/Shed", "Object.tag", "Vehicle"), std::nullopt);
  EXPECT_EQ(world.findPath("Farm/Shed")->tag(), "Vehicle");
}
