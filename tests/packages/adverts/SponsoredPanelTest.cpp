/*
 * Follows a rewarded advert from request to finish through the spawned AdService template.
 * Requests go in on the LocalAdService component, frames move it along, and the outcome is read
 * from the panel's active flag, the countdown text and a counter raised by the reward callback.
 * Objects are looked up by path, so renaming one in the template breaks these tests.
 */
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Spawn.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "packages/adverts/AdvertComponents.h"
#include "packages/adverts/LocalAdService.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The panel as the app places it: the advert service template, spawned and kept.
struct SponsoredPanelTest : ::testing::Test {
  SponsoredPanelTest() {
    world.addSubsystem(assets);
    world.addSubsystem(ui);
    registerEngineComponents(assets.components());
    adverts::registerAdvertComponents(assets.components());
    root = spawnTemplate(world, "AdService");
  }
  // Members are destroyed in reverse order, ui and assets before world, so the objects are
  // destroyed here while both subsystems still exist.
  ~SponsoredPanelTest() override { world.destroyAll(); }

  Object& panel() { return *world.findPath("AdService/Canvas/Panel"); }
  std::string countdown() { return world.findPath("AdService/Canvas/Panel/Countdown")->getComponent<Text>()->text; }

  World world;
  AssetLibrary assets;
  UiSystem ui{world};
  Object* root = nullptr;
};

}  // namespace

TEST_F(SponsoredPanelTest, ShowsTheCountdownWhileARewardIsPendingEvenWhenPaused) {
  ASSERT_TRUE(root);
  auto* service = root->getComponent<adverts::LocalAdService>();
  ASSERT_TRUE(service);
  world.frame(1.0 / 60);
  EXPECT_FALSE(panel().activeSelf());

  int rewards = 0;
  // With the time scale at zero the countdown below still falls from 3 to 2, so it must not depend
  // on scaled time.
  world.time().setTimeScale(0);
  service->requestRewarded(7, [&] { ++rewards; });
  world.frame(1.0 / 60);
  EXPECT_TRUE(panel().activeSelf());
  EXPECT_EQ(countdown(), "Sponsored\n3");
  world.runFrames(90);
  EXPECT_EQ(countdown(), "Sponsored\n2");
  world.runFrames(100);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(panel().activeSelf());
}

TEST_F(SponsoredPanelTest, TheCloseButtonEndsItWithoutAReward) {
  ASSERT_TRUE(root);
  auto* service = root->getComponent<adverts::LocalAdService>();
  int rewards = 0;
  service->requestRewarded(1, [&] { ++rewards; });
  world.runFrames(2);
  ASSERT_TRUE(panel().activeSelf());
  std::string error;
  ASSERT_TRUE(ui.press(*world.findPath("AdService/Canvas/Panel/Close"), &error)) << error;
  // In the first test the reward came within 191 frames of the request, so one that was merely
  // delayed would show up here.
  world.runFrames(240);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_FALSE(service->showing());
}
