/*
 * Checks how the vehicle components are saved: the registry can create both by name, their field
 * lists have the expected names and order, and a Vehicle's settings survive writeJson and readJson
 * into a second object while its live input does not.
 */
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/Json.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleComponents.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(VehicleComponents, AreRegisteredWithTheirSettingsAndKeepThem) {
  ComponentRegistry registry;
  vehicle::registerVehicleComponents(registry);
  ASSERT_NE(registry.create("Vehicle"), nullptr);
  ASSERT_NE(registry.create("VehicleInputReader"), nullptr);
  // The names are compared as one joined string, so adding, renaming or reordering a field fails
  // here.
  EXPECT_EQ(FieldList::of(*registry.create("VehicleInputReader")).names(), "steerAxis, throttleAxis, handbrakeAxis");
  EXPECT_EQ(FieldList::of(*registry.create("Vehicle")).names(),
            "wheels, motorForce, brakeForce, handbrakeForce, maxSteerAngle, maxForwardSpeed, maxReverseSpeed, "
            "suspensionStiffness, suspensionDamping, grip, rollingResistance, engineBraking, rollInfluence");

  vehicle::Vehicle v;
  v.maxForwardSpeed = 25;
  v.wheels.push_back({.position = {0.9f, 0, 1.4f}, .radius = 0.55f, .steers = true, .drives = false});
  v.setThrottleInput(1);  // state: not written
  const Json written = writeJson(&v, typeOf<vehicle::Vehicle>());
  EXPECT_FALSE(written.contains("throttleInput"));
  vehicle::Vehicle back;
  // The result tests true on failure, so false means the settings were read.
  ASSERT_FALSE(readJson(written, &back, typeOf<vehicle::Vehicle>()));
  ASSERT_EQ(back.wheels.size(), 1u);
  EXPECT_EQ(back.wheels[0].position, v.wheels[0].position);
  EXPECT_TRUE(back.wheels[0].steers);
  EXPECT_FALSE(back.wheels[0].drives);
  EXPECT_EQ(back.maxForwardSpeed, 25);
  // The written vehicle had its throttle at 1, so 0 here shows the input was not carried over.
  EXPECT_EQ(back.throttleInput(), 0);
}

}  // namespace
