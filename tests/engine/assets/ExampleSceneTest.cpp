// The example scene in the real asset folder, loaded the way the app loads scenes.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;

TEST(ExampleScene, LoadsFromTheAssetFolderAndRuns) {
  LogCapture log;
  AssetLibrary library;
  registerEngineComponents(library.components());
  World world;
  world.addSubsystem(library);
  ASSERT_GE(registerSceneFiles(world), 1);
  ASSERT_TRUE(world.hasScene("Example"));

  world.loadScene("Example");
  world.runFrames(10);
  for (const auto& line : log.lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
  EXPECT_EQ(world.activeScene().name(), "Example");

  Object* yard = world.findPath("Yard");
  ASSERT_NE(yard, nullptr);
  std::vector<std::string> names;
  for (const Transform* c : yard->transform().children()) names.push_back(c->object().name());
  // The gate, the placed crate, and the row the spawner added on its first frame.
  EXPECT_THAT(names, testing::ElementsAre("Gate", "FirstCrate", "Crate", "Crate", "Crate"));
  EXPECT_FALSE(world.findPath("Yard/FirstCrate/Lid")->activeSelf());
  EXPECT_EQ(world.findPath("Yard/FirstCrate")->tag(), "Cargo");
}
