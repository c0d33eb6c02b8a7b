/*
 * Checks scene loading, the lookups by path, tag and type, and the order of children. A scene is
 * registered as a function that fills the world; loadScene only asks for it, and the end of the
 * next frame tears down the old objects, except those marked to be kept, and runs that function.
 * Tests therefore run a frame between asking for a scene and looking at the result.
 */
#include "Recorder.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

TEST(Scene, LoadHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
  Journal j;
  World world;
  world.registerScene("First", [&](World& w) { w.createObject("first").addComponent<Recorder>(j, "first"); });
  world.registerScene("Second", [&](World& w) {
    w.createObject("second").addComponent<Recorder>(j, "second");
    // Hooks wait until the scene is built, so this object sees its sibling already there.
    EXPECT_THAT(j, testing::Not(testing::Contains("second:create")));
  });
  world.loadScene("First");
  world.frame(1.0 / 60);
  ASSERT_EQ(world.activeScene().name(), "First");
  Object& kept = world.createObject("kept");
  kept.addComponent<Recorder>(j, "kept");
  world.keepOnLoad(kept);
  Ref<Object> first(world.findObject("first"));
  ASSERT_TRUE(first);

  // Compared as a difference, since loading the first scene may already have been counted.
  const auto loads = world.sceneLoadCount();
  j.clear();
  world.loadScene("Second");
  EXPECT_TRUE(world.sceneLoadPending());
  world.frame(1.0 / 60);
  EXPECT_EQ(world.sceneLoadCount(), loads + 1);
  EXPECT_EQ(world.activeScene().name(), "Second");
  EXPECT_FALSE(first);
  EXPECT_NE(world.findObject("kept"), nullptr);
  EXPECT_NE(world.findObject("second"), nullptr);
  EXPECT_THAT(j, testing::IsSupersetOf({"first:disable", "first:destroy", "second:create", "second:enable"}));
  EXPECT_THAT(j, testing::Not(testing::Contains("kept:destroy")));
  EXPECT_THAT(j, testing::Not(testing::Contains("second:start")));
  j.clear();
  // The scene was built at the end of the previous frame, after that frame's start calls, so its
  // components are created and enabled there but start in this one.
  world.frame(1.0 / 60);
  EXPECT_THAT(j, testing::Contains("second:start"));
}

TEST(Scene, UnknownSceneIsReportedAndNothingIsTornDown) {
  LogCapture log;
  World world;
  world.createObject("stays");
  world.loadScene("Nowhere");
  // The load is tried in this frame. An unknown name has to be noticed before the teardown, or the
  // object made above would be lost with nothing to replace it.
  world.frame(1.0 / 60);
  EXPECT_TRUE(log.contains("Nowhere", LogLevel::Error));
  EXPECT_NE(world.findObject("stays"), nullptr);
}

TEST(Scene, Finders) {
  struct Speaker {
    virtual ~Speaker() = default;
  };
  struct Radio : Component, Speaker {};
  struct Lamp : Component {};
  World world;
  Object& root = world.createObject("Root");
  Object& a = world.createObject("A", &root.transform());
  Object& b = world.createObject("B", &a.transform());
  b.setTag("Vehicle");
  auto& radio = b.addComponent<Radio>();
  auto& rootLamp = root.addComponent<Lamp>();
  auto& bLamp = b.addComponent<Lamp>();

  EXPECT_EQ(world.findPath("Root/A/B"), &b);
  EXPECT_EQ(world.findPath("Root/X"), nullptr);
  EXPECT_EQ(world.findWithTag("Vehicle"), &b);
  // Speaker is a plain interface, not a component: lookups by type also find a component through
  // another base it has.
  EXPECT_EQ(world.findFirst<Speaker>(), &radio);
  EXPECT_EQ(world.findAll<Lamp>().size(), 2u);
  // On ancestors the object itself comes first, then the nearest parent.
  EXPECT_EQ(b.getComponentInParent<Lamp>(), &bLamp);
  EXPECT_EQ(a.getComponentInParent<Lamp>(), &rootLamp);
  EXPECT_EQ(b.getComponentsInParent<Lamp>(), (std::vector<Lamp*>{&bLamp, &rootLamp}));
  EXPECT_EQ(root.getComponentInChildren<Speaker>(), &radio);

  // B's own flag stays set, but it sits below A and so counts as inactive. Lookups by type then
  // pass over its radio unless they are given true, and the tag lookup no longer finds it.
  a.setActive(false);
  EXPECT_EQ(world.findFirst<Speaker>(), nullptr);
  EXPECT_EQ(world.findFirst<Speaker>(true), &radio);
  EXPECT_EQ(root.getComponentInChildren<Radio>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Radio>(true), &radio);
  EXPECT_EQ(world.findWithTag("Vehicle"), nullptr);
  EXPECT_EQ(world.findPath("Root/A/B"), &b);  // paths find inactive objects too
}

TEST(Scene, ChildOrderIsKept) {
  World world;
  Object& p = world.createObject("p");
  for (const char* n : {"x", "y", "z"}) world.createObject(n, &p.transform());
  EXPECT_EQ(p.transform().child(0)->object().name(), "x");
  // Moving the last child to the front shifts the others back by one without reordering them: x,
  // y, z becomes z, x, y.
  p.transform().child(2)->setSiblingIndex(0);
  EXPECT_EQ(p.transform().child(0)->object().name(), "z");
  EXPECT_EQ(p.transform().child(1)->object().name(), "x");
  // An index past the last child gives null.
  EXPECT_EQ(p.transform().child(5), nullptr);
}
