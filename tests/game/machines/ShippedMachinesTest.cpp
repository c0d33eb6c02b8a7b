// The shipped harvester and tractor templates on flat ground: the contacts their triggers relay
// reach the controller, the animation parameters move the parts a player watches, and the
// harvester marks the field it works.

#include "game/ShippedWorld.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/Spawn.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/input/DrivableVehicle.h"
#include "game/machines/HarvesterController.h"
#include "game/machines/TractorController.h"
#include "packages/skidmarks/SkidMarks.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

// Shared setup for the tests below: real templates are spawned onto a flat floor and stepped in
// 0.02 s frames, with the tests calling the controllers directly in place of a player.
class ShippedMachines : public ShippedWorld<> {
 protected:
  ShippedMachines() {
    world.addSubsystem(animation);
    Object& floor = world.createObject("Ground");
    floor.transform().setPosition({0, -0.5f, 0});
    // The box is 1 thick and centred at y = -0.5, so its top lies at y = 0; it reaches 100 out
    // from the origin on x and z.
    floor.addComponent<BoxCollider>().size = {200, 1, 200};
  }

  Object& spawn(const char* name) {
    Object* o = spawnTemplate(world, name);
    if (!o) throw std::runtime_error(std::string("no template ") + name);
    // With the input reader off, the throttle a test sets is not competing with player input.
    o->getComponent<vehicle::VehicleInputReader>()->setEnabled(false);
    return *o;
  }
  // Adding a half before the cast rounds to the nearest whole frame, so 2.5 s gives 125 frames
  // even if the division lands just under.
  void seconds(double s) { world.runFrames(static_cast<int>(s / 0.02 + 0.5), 0.02); }
  AnimationSystem animation{world};

  // Folds the angle into -180 to 180: 270 reads as -90, and a pipe resting at 359.9 reads as -0.1,
  // so it still compares as near 0.
  static float yaw(Object& part) {
    const float y = part.transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

TEST_F(ShippedMachines, ATrailerAlongsideTheHarvesterSwingsItsPipeOutAndBack) {
  Object& harvester = spawn("Harvester");
  Object& pipe = *world.findPath("Harvester/Pipe");
  seconds(1);
  // A trailer's contact collider, where a tractor would bring it beside the pipe.
  Object& trailer = world.createObject("Trailler");
  // The offset is in the harvester's own space, so it is taken only after the harvester has had a
  // second to settle.
  trailer.transform().setPosition(harvester.transform().transformPoint({-4.6f, 1, -2}));
  trailer.addComponent<BoxCollider>().size = {2, 0.3f, 3};
  // Kinematic, so it hangs where it was put instead of falling.
  trailer.addComponent<RigidBody>().isKinematic = true;
  seconds(2.5);
  EXPECT_NEAR(yaw(pipe), -90, 0.5f) << "out over the trailer";
  trailer.setActive(false);
  seconds(2.5);
  EXPECT_NEAR(yaw(pipe), 0, 0.5f) << "folded again once it has gone";
  EXPECT_FALSE(harvester.getComponent<HarvesterController>()->isFilled);
}

TEST_F(ShippedMachines, TheTractorsLiftRaisesItsMountAndArms) {
  Object& tractor = spawn("Tractor");
  Object& mount = *world.findPath("Tractor/ThreePoint");
  // A local height, so the tractor settling on its wheels does not disturb the comparison.
  const float down = mount.transform().localPosition().y;
  seconds(0.5);
  tractor.getComponent<TractorController>()->LiftingCultivator();
  seconds(1.5);
  EXPECT_NEAR(mount.transform().localPosition().y - down, 0.35f, 1e-3f);
  EXPECT_GT(world.findPath("Tractor/LiftArms")->transform().localEulerAngles().x, 30);
  // The same call toggles the lift, so the second one lowers it.
  tractor.getComponent<TractorController>()->LiftingCultivator();
  seconds(1.5);
  EXPECT_NEAR(mount.transform().localPosition().y, down, 1e-3f);
}

// The yard ("Ground") runs up to z = 20; the field ground beyond is named as the field generator
// names it. The wheels sit 1.45 either side of the middle, the header 3.35 ahead.
TEST_F(ShippedMachines, TheWorkingHarvesterLeavesTwoTracksBehindItOnTheFieldOnly) {
  Object& field = world.createObject("Fields");
  // The top comes to y = 0.01, just above the floor that continues beneath it, so the wheels meet
  // the field first; it covers z from 20 to 70.
  field.transform().setPosition({0, -0.49f, 45});
  field.addComponent<BoxCollider>().size = {60, 1, 50};
  Object& harvester = spawn("Harvester");
  auto& controller = *harvester.getComponent<HarvesterController>();
  auto& marks = *world.findPath("Harvester/TrackMarks")->getComponent<skidmarks::SkidMarks>();
  auto& vehicle = *harvester.getComponent<DrivableVehicle>();

  // Each call flips the working state and returns the new one.
  ASSERT_TRUE(controller.MachineTask());
  vehicle.setThrottleInput(1);
  while (harvester.transform().position().z < 15) seconds(0.1);
  // Stopping at 15 keeps the header, at about 18.35, short of the field's edge.
  EXPECT_EQ(marks.markCount(), 0) << "working across the yard";

  ASSERT_FALSE(controller.MachineTask());
  while (harvester.transform().position().z < 30) seconds(0.1);
  EXPECT_EQ(marks.markCount(), 0) << "driving over the field without working";

  ASSERT_TRUE(controller.MachineTask());
  seconds(2);
  EXPECT_EQ(marks.markCount(), 40) << "two tracks, a point each every 0.1 s";
  // Each track's 20 points are joined by 19 segments.
  EXPECT_EQ(marks.segmentCount(), 38);
  const std::vector<glm::vec3>& corners = marks.mesh().positions;
  // An empty mesh would let the loop below pass without checking anything.
  ASSERT_FALSE(corners.empty());
  for (const glm::vec3& corner : corners) {
    const glm::vec3 local = harvester.transform().inverseTransformPoint(corner);
    EXPECT_LT(local.z, 3.35f) << "behind the header";
    EXPECT_NEAR(std::abs(local.x), 1.45f, 0.5f) << "under a wheel";
    EXPECT_GT(corner.z, 20) << "on the field";
  }

  ASSERT_FALSE(controller.MachineTask());
  seconds(1);
  EXPECT_EQ(marks.markCount(), 40) << "stopped working";
}

}  // namespace
