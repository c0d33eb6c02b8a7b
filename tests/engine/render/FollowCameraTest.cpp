/*
 * Checks where FollowCamera puts its object, frame by frame: behind and above the target, gliding
 * after it, and staying put once the target is destroyed.
 */
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/FollowCamera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(FollowCamera, StartsBehindTheTargetAndFollowsItsHeadingOnly) {
  World world;
  Object& car = world.createObject("Car");
  Object& cam = world.createObject("Camera");
  auto& follow = cam.addComponent<FollowCamera>();
  follow.target = car;
  world.frame(1.0 / 60);
  expectNear(cam.transform().position(), {0, 4, -9}, 1e-4f);
  // The camera looks at a point one unit above the car, not at its origin.
  expectNear(cam.transform().forward(), normalizeSafe(glm::vec3(0, 1, 0) - glm::vec3(0, 4, -9)), 1e-4f);

  // Turned right and nosed down over a bump: the camera swings round behind, ignoring the pitch.
  car.transform().setEulerAngles({20, 90, 0});
  // Enough frames for the smoothed swing to settle, to within the looser tolerance below.
  world.runFrames(600);
  expectNear(cam.transform().position(), {-9, 4, 0}, 1e-2f);

  // It glides rather than jumps.
  car.transform().setPosition({0, 0, 30});
  world.frame(1.0 / 60);
  // The settled place would have z = 30, so staying under 10 after one frame shows the smoothing.
  EXPECT_LT(cam.transform().position().z, 10.f);
}

TEST(FollowCamera, AGoneTargetLeavesTheCameraWhereItIs) {
  World world;
  Object& car = world.createObject("Car");
  Object& cam = world.createObject("Camera");
  cam.addComponent<FollowCamera>().target = car;
  world.frame(1.0 / 60);
  const glm::vec3 before = cam.transform().position();
  world.destroy(car);
  world.runFrames(5);
  expectNear(cam.transform().position(), before, 0);
}
