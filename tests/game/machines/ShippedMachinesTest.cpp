// The shipped harvester and tractor templates on flat ground: the contacts their triggers relay
// reach the controller, and the animation parameters move the parts a player watches.

#include "game/ShippedWorld.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/Spawn.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/machines/HarvesterController.h"
#include "game/machines/TractorController.h"
#include "packages/vehicle/VehicleInputReader.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class ShippedMachines : public ShippedWorld<> {
 protected:
  ShippedMachines() {
    world.addSubsystem(animation);
    Object& floor = world.createObject("Ground");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {200, 1, 200};
  }

  Object& spawn(const char* name) {
    Object* o = spawnTemplate(world, name);
    if (!o) throw std::runtime_error(std::string("no template ") + name);
    o->getComponent<vehicle::VehicleInputReader>()->setEnabled(false);
    return *o;
  }
  void seconds(double s) { world.runFrames(static_cast<int>(s / 0.02 + 0.5), 0.02); }
  AnimationSystem animation{world};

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
  trailer.transform().setPosition(harvester.transform().transformPoint({-4.6f, 1, -2}));
  trailer.addComponent<BoxCollider>().size = {2, 0.3f, 3};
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
  const float down = mount.transform().localPosition().y;
  seconds(0.5);
  tractor.getComponent<TractorController>()->LiftingCultivator();
  seconds(1.5);
  EXPECT_NEAR(mount.transform().localPosition().y - down, 0.35f, 1e-3f);
  EXPECT_GT(world.findPath("Tractor/LiftArms")->transform().localEulerAngles().x, 30);
  tractor.getComponent<TractorController>()->LiftingCultivator();
  seconds(1.5);
  EXPECT_NEAR(mount.transform().localPosition().y, down, 1e-3f);
}

}  // namespace
