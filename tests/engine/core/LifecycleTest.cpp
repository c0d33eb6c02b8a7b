/*
 * Pins down when components hear their hooks and when references to objects and components become
 * empty. Recorders write each hook into a journal local to the test, which is compared after
 * activating, batching or destroying something. Destruction is requested first and carried out at
 * the end of a frame, so most checks on a Ref come after a frame has run; destroyAll is the
 * exception and acts at once.
 */
#include "Recorder.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Lifecycle, CreationRunsOnInactiveObjectsAndEnableWaitsForActivation) {
  Journal j;
  World world;
  Object& o = world.createObject("o");
  o.setActive(false);
  o.addComponent<Recorder>(j, "r");
  EXPECT_THAT(j, ElementsAre("r:create"));
  world.runFrames(2);
  EXPECT_THAT(j, ElementsAre("r:create"));
  o.setActive(true);
  // Worked through with 0.02 s steps: two frames of 1/60 s make 0.033 s, which uses one step and
  // leaves 0.013 s. This third frame brings that to 0.03 s, so exactly one physics call is heard.
  world.frame(1.0 / 60);  // the time of the quiet frames brings a physics step due
  EXPECT_THAT(j, ElementsAre("r:create", "r:enable", "r:start", "r:physics", "r:update", "r:late"));
}

TEST(Lifecycle, DeactivatingAParentDisablesDescendantsAndReactivatingEnablesThem) {
  Journal j;
  World world;
  Object& parent = world.createObject("p");
  Object& child = world.createObject("c", &parent.transform());
  child.addComponent<Recorder>(j, "c");
  j.clear();
  parent.setActive(false);
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  // A frame under the inactive parent must add nothing to the journal. No frame follows the
  // reactivation, so no start or update shows up either.
  world.frame(1.0 / 60);
  parent.setActive(true);
  EXPECT_THAT(j, ElementsAre("c:disable", "c:enable"));
  // A disabled component hears neither, and an already inactive child stays quiet.
  j.clear();
  // This call writes the single disable expected below; switching the parent off and on afterwards
  // must not add a second disable or an enable.
  child.getComponent<Recorder>()->setEnabled(false);
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_THAT(j, ElementsAre("c:disable"));
}

TEST(Lifecycle, BatchDefersHooksUntilTheWholeTreeExists) {
  Journal j;
  World world;
  {
    World::Batch batch(world);
    Object& a = world.createObject("a");
    a.addComponent<Recorder>(j, "a");
    Object& b = world.createObject("b", &a.transform());
    b.addComponent<Recorder>(j, "b");
    EXPECT_THAT(j, IsEmpty());
  }
  // The held hooks run when the batch goes out of scope. Each component gets its create and enable
  // together, in the order the components were added.
  EXPECT_THAT(j, ElementsAre("a:create", "a:enable", "b:create", "b:enable"));
}

TEST(Lifecycle, RefEmptiesAtTheEndOfTheFrameAndChildrenGoWithTheParent) {
  Journal j;
  World world;
  Object& parent = world.createObject("p");
  Object& child = world.createObject("c", &parent.transform());
  Ref<Object> parentRef(parent), childRef(child);
  Ref<Recorder> recRef(child.addComponent<Recorder>(j, "c"));

  struct Destroyer : Component {
    Object* target = nullptr;
    bool seenAliveAfterRequest = false;
    void onUpdate() override {
      if (!target) return;
      world().destroy(*target);
      // Reading the target after asking for its destruction is valid here because it stays alive
      // until the frame ends. The pointer is then cleared, so no later update follows it.
      seenAliveAfterRequest = target->alive() && target->destroyRequested();
      target = nullptr;
    }
  };
  auto& d = world.createObject("d").addComponent<Destroyer>();
  d.target = &parent;
  world.frame(1.0 / 60);
  EXPECT_TRUE(d.seenAliveAfterRequest);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(world.findObject("c"), nullptr);
  // The one object left is the destroyer's own.
  EXPECT_EQ(world.objects().size(), 1u);
  EXPECT_THAT(j, testing::Contains("c:destroy"));
}

TEST(Lifecycle, DelayedDestructionAndDestroyingOneComponent) {
  Journal j;
  World world;
  Object& o = world.createObject("o");
  Ref<Recorder> a(o.addComponent<Recorder>(j, "a"));
  Ref<Recorder> b(o.addComponent<Recorder>(j, "b"));
  world.destroy(*a);
  world.frame(1.0 / 60);
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(o.getComponent<Recorder>(), b.get());

  Ref<Object> ref(o);
  world.destroy(o, 0.5f);
  // Half a second is 30 frames at 60 a second. After 29 frames 0.483 s have passed and after 31 it
  // is 0.517 s, so rounding around frame 30 cannot decide the result.
  world.runFrames(29);
  EXPECT_TRUE(ref);
  world.runFrames(2);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, RefToAnInterface) {
  struct Drivable {
    virtual ~Drivable() = default;
    virtual int gear() const = 0;
  };
  struct Car : Component, Drivable {
    int gear() const override { return 3; }
  };
  World world;
  Object& o = world.createObject("car");
  o.addComponent<Car>();
  // Drivable knows nothing of components, yet the reference has to follow the life of the car
  // behind it and empty when the car's object is destroyed.
  Ref<Drivable> ref(o.getComponent<Drivable>());
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->gear(), 3);
  world.destroy(o);
  world.frame(1.0 / 60);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyAllTearsDownKeptObjectsToo) {
  Journal j;
  World world;
  Object& kept = world.createObject("kept");
  Ref<Recorder> r(kept.addComponent<Recorder>(j, "kept"));
  world.keepOnLoad(kept);
  world.createObject("plain").addComponent<Recorder>(j, "plain");
  j.clear();
  // No frame runs after this call, so the teardown must be complete when it returns, with each
  // object disabled before it is destroyed.
  world.destroyAll();
  EXPECT_FALSE(r);
  EXPECT_TRUE(world.objects().empty());
  EXPECT_THAT(j, ElementsAre("kept:disable", "kept:destroy", "plain:disable", "plain:destroy"));
}

// Liveness slots are handed out again once their holder is gone; a reference to the old holder
// must not come back to life when a new one gets its slot.
TEST(Lifecycle, ARefStaysEmptyWhenItsTargetsSlotIsReused) {
  World world;
  Object& first = world.createObject("first");
  Ref<Object> ref(first);
  // The life is copied out now because first must not be touched once the frame below has
  // destroyed it.
  const Life old = first.life();
  world.destroy(first);
  world.frame(1.0 / 60);
  Object* reused = nullptr;
  // Which new object receives the freed slot is left open, so up to 64 are made until one matches.
  // If none does, the assertion below fails instead of the test passing without having tried
  // reuse.
  for (int i = 0; i < 64 && !reused; ++i) {
    Object& o = world.createObject("next");
    if (o.life().slot == old.slot) reused = &o;
  }
  ASSERT_NE(reused, nullptr);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(reused->alive());
}
