/*
 * Checks that a Singleton component has one live instance, held in a static slot that Instance
 * reads and fills when needed. A copy that is created while another holds the slot switches its
 * object off at once and is removed a frame later, which is why the tests step frames between a
 * load and their checks. The instance outlives scene loads, and when it is destroyed the slot
 * empties so that the next request makes a new one. Asking for the instance before a scene's copy
 * has been created must return that copy.
 */
#include "game/common/Singleton.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

// A single-instance component that counts how often its own creation went through.
class Jukebox : public Singleton<Jukebox> {
 public:
  // Stays 0 on a duplicate, which leaves onCreate before the count.
  int claimed = 0;
  void onCreate() override {
    // The base has to run first, since it settles whether this copy is the duplicate that the next
    // line asks about.
    Singleton<Jukebox>::onCreate();
    if (duplicate()) return;
    ++claimed;
  }
};

constexpr double kFrame = 1.0 / 60;

TEST(Singleton, FirstUseCreatesOneOnAnObjectNamedAfterTheType) {
  engine::World world;
  Jukebox& made = Jukebox::Instance(world);
  EXPECT_EQ(made.object().name(), "Jukebox");
  EXPECT_EQ(made.claimed, 1);
  EXPECT_EQ(&Jukebox::Instance(world), &made);
  EXPECT_EQ(world.findAll<Jukebox>().size(), 1u);
}

TEST(Singleton, TheSecondInASceneRemovesItsObjectAndTheFirstStays) {
  engine::World world;
  world.registerScene("Menu", [](engine::World& w) {
    // A is added before B, so A gets the slot and B is the one to go.
    w.createObject("A").addComponent<Jukebox>();
    w.createObject("B").addComponent<Jukebox>();
  });
  world.loadScene("Menu");
  world.frame(kFrame);
  engine::Object* a = world.findPath("A");
  // Held through a Ref because B is about to be destroyed; the Ref then turns false, where a plain
  // pointer would dangle.
  engine::Ref<engine::Object> b(world.findPath("B"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(&Jukebox::Instance(world), a->getComponent<Jukebox>());
  EXPECT_FALSE(b->activeSelf()) << "switched off at once";
  EXPECT_EQ(b->getComponent<Jukebox>()->claimed, 0);
  world.frame(kFrame);
  EXPECT_FALSE(b);
}

TEST(Singleton, AskingBeforeTheScenesCopyIsCreatedGetsThatCopy) {
  engine::World world;
  Jukebox* asked = nullptr;
  world.registerScene("Menu", [&](engine::World& w) {
    Jukebox& own = w.createObject("Own").addComponent<Jukebox>();
    asked = &Jukebox::Instance(w);  // the copy's creation hook has not run yet
    EXPECT_EQ(asked, &own);
    EXPECT_FALSE(own.created());
  });
  world.loadScene("Menu");
  world.frame(kFrame);
  ASSERT_NE(asked, nullptr);
  EXPECT_TRUE(asked->object().activeSelf());
  // The slot already points to this copy when its creation runs, so it must recognise itself there
  // and not step aside as a duplicate.
  EXPECT_EQ(asked->claimed, 1) << "the copy keeps itself when it is created";
  EXPECT_EQ(world.findAll<Jukebox>().size(), 1u);
}

TEST(Singleton, SurvivesSceneLoadsAndTheLoadedCopyGoes) {
  engine::World world;
  world.registerScene("Menu", [](engine::World& w) { w.createObject("SceneJukebox").addComponent<Jukebox>(); });
  world.registerScene("Gameplay", [](engine::World& w) { w.createObject("SceneJukebox").addComponent<Jukebox>(); });
  world.loadScene("Menu");
  world.frame(kFrame);
  engine::Ref<Jukebox> first(Jukebox::Instance(world));

  for (const char* scene : {"Gameplay", "Menu"}) {
    world.loadScene(scene);
    // The first frame brings the new scene's copy in and switches it off, the second removes it.
    world.runFrames(2, kFrame);
    ASSERT_EQ(world.activeScene().name(), scene);
    EXPECT_TRUE(first) << "kept through the load of " << scene;
    EXPECT_EQ(&Jukebox::Instance(world), first.get());
    EXPECT_EQ(world.findAll<Jukebox>(true).size(), 1u) << "the scene's own copy removed itself";
  }
}

TEST(Singleton, TheSlotEmptiesWithItsInstanceAndTheNextUseMakesANewOne) {
  engine::World world;
  engine::Ref<Jukebox> first(Jukebox::Instance(world));
  world.destroy(first->object());
  world.frame(kFrame);
  // The slot is static and outlasts the component, so it has to read as empty once its instance is
  // gone.
  EXPECT_FALSE(Jukebox::instance);
  Jukebox& next = Jukebox::Instance(world);
  EXPECT_EQ(next.claimed, 1);
  EXPECT_FALSE(first);
}

}  // namespace
