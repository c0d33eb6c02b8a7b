#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

// An animator configured by a scene file alone: its parameter, and a lift arm that rises while
// the parameter holds.
TEST(AnimatorFile, AMotionDescribedInASceneFileRuns) {
  World world;
  AssetLibrary assets;
  world.addSubsystem(assets);
  registerEngineComponents(assets.components());
  AnimationSystem animation(world);
  world.addSubsystem(animation);
  LogCapture log;
  const char* text = R"({"objects": [{"name": "Tractor", "children": [{"name": "Arm"}],
    "components": [{"type": "Animator", "fields": {
      "parameters": [{"name": "Lift", "kind": 0, "defaultValue": 0}],
      "motions": [{"kind": 1, "part": "Arm", "parameter": "Lift", "channel": 0, "speed": 90,
                   "poses": [{"x": 0, "y": 0, "z": 0}, {"x": -30, "y": 0, "z": 0}]}]}}]}]})";
  SceneLoader(world, assets).loadSceneText(text, "inline");
  EXPECT_FALSE(log.contains("Animator", LogLevel::Warning));
  Object* tractor = world.findPath("Tractor");
  ASSERT_TRUE(tractor);
  auto* animator = tractor->getComponent<Animator>();
  ASSERT_TRUE(animator);
  ASSERT_EQ(animator->motions.size(), 1u);
  animator->setBool("Lift", true);
  world.runFrames(60);  // 90 degrees a second reaches -30 within a third of a second
  EXPECT_NEAR(world.findPath("Tractor/Arm")->transform().localEulerAngles().x, 330.f, 0.01f);
}
