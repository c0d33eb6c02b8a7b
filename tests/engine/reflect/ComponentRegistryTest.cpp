/*
 * Checks that components and objects can be named in text and found again, and that settings copy
 * from one component to another. The registry ties each name to one exact component type;
 * WorldPaths joins those names to object paths, and the JSON conversion reaches it through a
 * pointer to write and read references. The field copy test needs neither, working directly on
 * fields and on the references among them. The tests share no state: each builds the world and
 * registry it needs.
 */
#include "ReflectTypes.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/WorldPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using reflecttest::Everything;
using reflecttest::LoudProbe;
using reflecttest::Plain;
using reflecttest::Probe;

TEST(ComponentRegistry, CreatesByNameAndNamesByExactType) {
  ComponentRegistry registry;
  EXPECT_TRUE(registry.registerComponent<Probe>("Probe"));
  EXPECT_TRUE(registry.registerComponent<Probe>("Probe"));  // twice is harmless
  EXPECT_TRUE(registry.registerComponent<Plain>("Plain"));
  {
    // The mapping is one to one both ways: a taken name refuses a second type, and a registered
    // type refuses a second name. A refusal returns false, logs an error and adds no entry.
    LogCapture log;
    EXPECT_FALSE(registry.registerComponent<LoudProbe>("Probe"));
    EXPECT_FALSE(registry.registerComponent<Probe>("Sonde"));
    EXPECT_TRUE(log.contains("'Probe' is already registered for reflecttest::Probe", LogLevel::Error));
    EXPECT_TRUE(log.contains("reflecttest::Probe is already registered as 'Probe'", LogLevel::Error));
  }
  // Plain was registered after Probe yet is listed first, so the order is not that of
  // registration.
  EXPECT_THAT(registry.names(), testing::ElementsAre("Plain", "Probe"));
  EXPECT_NE(dynamic_cast<Probe*>(registry.create("Probe").get()), nullptr);
  EXPECT_EQ(registry.create("Sonde"), nullptr);

  World world;
  Object& shed = world.createObject("Shed");
  auto& first = shed.addComponent<Probe>();
  auto& plain = shed.addComponent<Plain>();
  auto& second = shed.addComponent<Probe>();
  auto& loud = shed.addComponent<LoudProbe>();
  EXPECT_EQ(registry.indexedNameOf(first), "Probe");
  // The index counts components of the same type only: Plain sits between the two probes, yet the
  // second is [1], not [2].
  EXPECT_EQ(registry.indexedNameOf(second), "Probe[1]");
  EXPECT_EQ(registry.indexedNameOf(plain), "Plain");
  // A derived type is not its registered base: files could not make it.
  EXPECT_EQ(registry.nameOf(loud), "");
  EXPECT_EQ(registry.findOn(shed, "Probe"), &first);
  EXPECT_EQ(registry.findOn(shed, "Probe[1]"), &second);
  // Probe[2] would need a third Probe; the LoudProbe on the shed does not count as one. A
  // malformed index gives null instead of falling back to the first Probe.
  for (const char* missing : {"Probe[2]", "Probe[", "Probe[]", "Probe[x]", "[1]", "Light", ""}) {
    EXPECT_EQ(registry.findOn(shed, missing), nullptr) << missing;
  }
}

TEST(WorldPaths, ReferencesAreWrittenAsPathsAndFoundAgain) {
  World world;
  ComponentRegistry registry;
  registry.registerComponent<Probe>("Probe");
  registry.registerComponent<Plain>("Plain");
  Object& farm = world.createObject("Farm");
  Object& shed = world.createObject("Shed", &farm.transform());
  shed.addComponent<Probe>();
  auto& second = shed.addComponent<Probe>();
  shed.addComponent<Plain>();
  auto& loud = shed.addComponent<LoudProbe>();
  const WorldPaths paths(world, registry);
  JsonOptions options;
  // Only a pointer is stored, so paths must outlive every read that uses these options.
  options.paths = &paths;

  Everything e;
  e.target = shed;
  e.probe = second;
  const Json j = toJson(e, &paths);
  EXPECT_EQ(j["target"], "Farm/Shed");
  EXPECT_EQ(j["probe"], "Farm/Shed:Probe[1]");
  Everything back;
  ASSERT_EQ(fromJson(j, back, options), std::nullopt);
  EXPECT_EQ(back.target, &shed);
  EXPECT_EQ(back.probe, &second);

  struct Case {
    const char* text;
    const char* message;
  };
  const Case broken[] = {
      {R"({"target": "Farm/Barn"})", "target: no object at path 'Farm/Barn'"},
      {R"({"probe": "Farm/Shed"})", R"(probe: expected "Object/Path:Type", got "Farm/Shed")"},
      {R"({"probe": "Farm/Shed:"})", R"(probe: expected "Object/Path:Type", got "Farm/Shed:")"},
      {R"({"probe": "Farm/Barn:Probe"})", "probe: no object at path 'Farm/Barn'"},
      {R"({"probe": "Farm/Shed:Probe[2]"})", "probe: no Probe[2] component on 'Farm/Shed'"},
      {R"({"probe": "Farm/Shed:Plain"})", "probe: 'Farm/Shed:Plain' is a reflecttest::Plain, which this reference to reflecttest::Probe cannot hold"},
  };
  for (const Case& c : broken) {
    auto error = fromJsonText(c.text, back, options);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->text(), c.message);
    // The reference read successfully above is still there: a failed read does not clear it.
    EXPECT_EQ(back.probe, &second);
  }

  // A component of an unregistered type cannot be named: written as null, not as a wrong name.
  e.probe = loud;
  EXPECT_TRUE(toJson(e, &paths)["probe"].is_null());
  // A destroyed target reads empty, and is written as null.
  world.destroy(shed);
  world.frame(1.0 / 60);
  EXPECT_TRUE(toJson(back, &paths)["target"].is_null());
  EXPECT_TRUE(toJson(back, &paths)["probe"].is_null());
}

TEST(FieldCopy, CopiesSettingsButNotStateAndFindsEveryReference) {
  World world;
  Object& a = world.createObject("A");
  Object& b = world.createObject("B");
  auto& original = a.addComponent<Probe>();
  auto& partner = b.addComponent<Probe>();
  original.speed = 3;
  original.points = {{1, 2, 3}};
  original.home = {{4, 5, 6}, 7};
  original.target = b;
  original.partner = partner;
  original.watched = {a, b};

  Probe copy;
  copyFields(original, copy);
  EXPECT_EQ(copy.speed, 3);
  EXPECT_EQ(copy.points, original.points);
  EXPECT_EQ(copy.home, original.home);
  EXPECT_EQ(copy.target, &b);
  EXPECT_EQ(copy.partner, &partner);
  EXPECT_EQ(copy.created, 0);

  std::vector<std::string> seen;
  // The slot's value is untyped, so the kind must be checked before the cast to Ref<Object>.
  // Component references are read through the slot's type instead.
  forEachRef(copy, [&](FieldSlot slot) {
    if (slot.type->kind() == FieldKind::ObjectRef) {
      auto& ref = *static_cast<Ref<Object>*>(slot.value);
      seen.push_back(ref->name());
      ref = &a;  // re-pointing through the slot changes the copy only
    } else {
      seen.push_back("probe on " + slot.type->component(slot.value)->object().name());
    }
  });
  // Each element of watched is visited separately, after target and partner. Names are recorded
  // before re-pointing, so target is seen as B although it ends up at A.
  EXPECT_THAT(seen, testing::ElementsAre("B", "probe on B", "A", "B"));
  EXPECT_EQ(copy.target, &a);
  EXPECT_EQ(copy.watched[1], &a);
  EXPECT_EQ(original.target, &b);
}
