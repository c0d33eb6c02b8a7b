// The driver figure: the cab's steering-wheel model following the steering input, and the IK
// goals it gives the figure's limbs.

#include "game/input/DriverController.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/input/DrivableVehicle.h"

#include <gtest/gtest.h>

namespace {

using engine::AvatarGoal;

// A vehicle floating in a world without gravity, its steering written by the test, with a cab
// steering-wheel model and a driver figure under it; each limb's target is a point of its own.
struct Cab : ::testing::Test {
  // The world comes first because every member below is built in it, in the order of declaration.
  engine::World world;
  engine::PhysicsWorld physics{world};
  engine::AnimationSystem animation{world};
  engine::Object& tractor = world.createObject("Tractor");
  // The lambda makes sure the body exists, with gravity off, before the vehicle is added, all
  // within a single member initialiser.
  DrivableVehicle& vehicle = [&]() -> DrivableVehicle& {
    tractor.addComponent<engine::RigidBody>().useGravity = false;
    return tractor.addComponent<DrivableVehicle>();
  }();
  engine::Object& wheel = world.createObject("SteeringWheel", &tractor.transform());
  engine::Object& seat = world.createObject("Seat", &tractor.transform());
  engine::Object& figure = world.createObject("Driver", &seat.transform());
  engine::Animator& animator = figure.addComponent<engine::Animator>();
  DriverController& driver = figure.addComponent<DriverController>();

  Cab() {
    world.addSubsystem(animation);
    // Set before the first frame, because the driver takes the model's x and z angles at its start
    // and keeps them. Values other than 0 make a lost angle visible.
    wheel.transform().setLocalEulerAngles({-30, 0, 5});
    driver.steer = &wheel;
    driver.steerAngle = 90;
    // The order of the slots must match the numbers of AvatarGoal, since target() finds a limb's
    // point by the goal's number.
    engine::Ref<engine::Object>* slots[] = {&driver.IKPoints.leftHand, &driver.IKPoints.rightHand,
                                             &driver.IKPoints.leftFoot, &driver.IKPoints.rightFoot};
    for (int i = 0; i < 4; ++i) {
      engine::Object& point = world.createObject("Point" + std::to_string(i), &tractor.transform());
      // Every point differs in place and in turn, so a limb pinned to the wrong one is noticed.
      // Point 3, for example, lies at x = 3 and is turned by 90.
      point.transform().setLocalPosition({static_cast<float>(i), 1, 2});
      point.transform().setLocalEulerAngles({0, 30.f * static_cast<float>(i), 0});
      *slots[i] = &point;
    }
  }
  // The animation system does not leave the world on its own: tear the scene down while it exists.
  ~Cab() override { world.destroyAll(); }

  void frame() { world.runFrames(1, 0.02); }
  const engine::IkGoal& goal(AvatarGoal g) const { return animator.ikGoal(g); }
  engine::Transform& target(AvatarGoal g) const {
    return world.findObject("Point" + std::to_string(static_cast<int>(g)))->transform();
  }
  static void expectNear(const glm::vec3& a, const glm::vec3& b) { EXPECT_LT(glm::length(a - b), 1e-4f); }
};

TEST_F(Cab, TheSteeringModelTurnsAboutItsOwnUpAxisWithTheSteeringInput) {
  struct Case {
    float steer, yaw;
  };
  // The yaw is the input times the steerAngle of 90, so 0.5 gives 45. The values jump about and
  // return to 0, which shows that the angle is set afresh and not added up.
  for (const Case& c : {Case{-1, -90}, Case{0.5f, 45}, Case{0, 0}, Case{1, 90}}) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer);
    vehicle.steerInput(c.steer);
    frame();
    const glm::quat expected = engine::eulerToQuat({-30, c.yaw, 5});
    // Rotations are compared by the angle between them, because the same rotation can be written
    // with different Euler angles.
    EXPECT_LT(engine::angle(wheel.transform().localRotation(), expected), 0.01f) << "x and z as they were at start";
    EXPECT_FLOAT_EQ(driver.localEulerAngles.y, c.yaw);
  }
}

TEST_F(Cab, TheLimbsArePinnedToTheirPointsAndIkOffLetsGoOfTheRightHandOnly) {
  frame();
  for (AvatarGoal g : {AvatarGoal::LeftHand, AvatarGoal::RightHand, AvatarGoal::LeftFoot, AvatarGoal::RightFoot}) {
    SCOPED_TRACE(static_cast<int>(g));
    EXPECT_EQ(goal(g).positionWeight, 1);
    EXPECT_EQ(goal(g).rotationWeight, 1);
    expectNear(goal(g).position, target(g).position());
    EXPECT_LT(engine::angle(goal(g).rotation, target(g).rotation()), 0.01f);
  }

  // The frame before has pinned all four limbs, so there are weights to lose. Switching IK off
  // clears the right hand's and leaves the other three as they were.
  driver.ikActive = false;
  frame();
  EXPECT_EQ(goal(AvatarGoal::RightHand).positionWeight, 0);
  EXPECT_EQ(goal(AvatarGoal::RightHand).rotationWeight, 0);
  for (AvatarGoal g : {AvatarGoal::LeftHand, AvatarGoal::LeftFoot, AvatarGoal::RightFoot}) {
    EXPECT_EQ(goal(g).positionWeight, 1) << static_cast<int>(g) << " keeps what it had";
  }
}

TEST_F(Cab, ASpeedOfMinusOneOrLessPinsTheLeftHandAlone) {
  // Pins every limb while the tractor is still at its first place, which gives the later check old
  // goals to compare with.
  frame();
  driver.speed = -1;
  // The points are children of the tractor and move 5 along x with it, so a goal that is no longer
  // updated falls behind its point.
  tractor.transform().setPosition({5, 0, 0});
  frame();
  expectNear(goal(AvatarGoal::LeftHand).position, target(AvatarGoal::LeftHand).position());
  for (AvatarGoal g : {AvatarGoal::RightHand, AvatarGoal::LeftFoot, AvatarGoal::RightFoot}) {
    SCOPED_TRACE(static_cast<int>(g));
    // These three goals still hold the place from the first frame, which is the point's present
    // position less the tractor's move.
    expectNear(goal(g).position, target(g).position() - glm::vec3(5, 0, 0));
    EXPECT_EQ(goal(g).positionWeight, 1) << "weighted all the same";
  }
}

}  // namespace
