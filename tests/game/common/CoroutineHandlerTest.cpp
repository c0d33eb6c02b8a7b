/*
 * Checks that a delayed call runs once, after the right amount of scaled game time, on a scheduler
 * component that lives in the world. DoDelay hands the call to that scheduler, which is created on
 * demand, and the tests then step the world frame by frame until the shared counter changes.
 * Because the scheduler runs the wait, it goes on through a scene load that removes the asker,
 * while a call tied to a destroyed component is dropped. The rest covers a second scheduler giving
 * way to the first and a routine that ends at once.
 */
#include "game/common/CoroutineHandler.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/common/Job_eum.h"

#include <gtest/gtest.h>

namespace {

// Quarter-second frames keep scaled time exact, so "after 2 s" is a whole number of frames.
constexpr double kFrame = 0.25;

struct Asker : engine::Component {};

class CoroutineHandlerTest : public testing::Test {
 protected:
  engine::World world;
  Asker& asker = world.createObject("Asker").addComponent<Asker>();
  int fired = 0;

  // Frames run until the call fires (or `limit` frames pass); returns how many it took.
  int framesUntilFired(int limit) {
    // Stops at any non-zero `fired`, so the count has to be zero on entry; a stale one would
    // return 1 after a single frame.
    for (int i = 1; i <= limit; ++i) {
      world.frame(kFrame);
      if (fired) return i;
    }
    return -1;
  }
};

TEST_F(CoroutineHandlerTest, DelayRunsOnceAfterItsScaledTime) {
  struct Case {
    float timeScale, delay;
    int frames;  // frames of kFrame real seconds until it fires
  };
  // The expected frames are delay / (scale × 0.25): 2 / 0.25 = 8, 2 / 0.5 = 4 and 1 / 0.125 = 8. A
  // zero delay still waits for the next frame, hence 1.
  for (const Case& c : {Case{1, 2, 8}, Case{2, 2, 4}, Case{1, 0, 1}, Case{0.5f, 1, 8}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", delay " << c.delay);
    fired = 0;
    world.time().setTimeScale(c.timeScale);
    CoroutineHandler::DoDelay(asker, c.delay, [this] { ++fired; });
    EXPECT_EQ(fired, 0) << "never in the frame that asked";
    EXPECT_EQ(framesUntilFired(20), c.frames);
    // Ten further frames would show a call that repeats.
    world.runFrames(10, kFrame);
    EXPECT_EQ(fired, 1);
  }
}

TEST_F(CoroutineHandlerTest, PauseHoldsTheDelayUntilTheGameResumes) {
  world.time().setTimeScale(0);
  CoroutineHandler::DoDelay(asker, 2, [this] { ++fired; });
  // These are 25 real seconds, and at scale 0 none of them may count towards the delay.
  world.runFrames(100, kFrame);
  EXPECT_EQ(fired, 0);

  world.time().setTimeScale(1);
  EXPECT_EQ(framesUntilFired(20), 8) << "the whole 2 s of game time still has to pass";
}

TEST_F(CoroutineHandlerTest, RunsOnThePersistentSchedulerAndOutlivesTheAsker) {
  world.registerScene("Next", [](engine::World& w) { w.createObject("Scenery"); });
  CommonDelgate unbound;
  unbound.join([this] { ++fired; });
  // This call goes through the world with a delegate joined to no component, so losing the asker
  // cannot cancel it.
  CoroutineHandler::DoDelay(asker.world(), 1, unbound);

  CoroutineHandler& scheduler = CoroutineHandler::instnace(world);
  EXPECT_EQ(scheduler.object().name(), "CoroutineHandler");
  EXPECT_EQ(world.routines().runningCount(scheduler), 1u);
  EXPECT_EQ(world.routines().runningCount(asker), 0u);

  engine::Ref<Asker> gone(asker);
  world.loadScene("Next");
  // This frame uses 0.25 s of the 1 s delay, which leaves three frames for the check at the end.
  world.frame(kFrame);
  ASSERT_FALSE(gone) << "the asker went with its scene";
  EXPECT_EQ(&CoroutineHandler::instnace(world), &scheduler);
  EXPECT_EQ(framesUntilFired(10), 3);
}

TEST_F(CoroutineHandlerTest, ACallWhoseTargetIsGoneIsDropped) {
  CoroutineHandler::DoDelay(asker, 1, [this] { ++fired; });
  world.destroy(asker.object());
  // 2.5 s, well past the 1 s delay, so silence means the call was dropped and not merely late.
  world.runFrames(10, kFrame);
  EXPECT_EQ(fired, 0);
}

TEST_F(CoroutineHandlerTest, ASecondSchedulerRemovesItselfAtCreation) {
  CoroutineHandler& first = CoroutineHandler::instnace(world);
  engine::Object& copy = world.createObject("CoroutineHandler");
  auto& second = copy.addComponent<CoroutineHandler>();
  // Creation has already run inside addComponent, so the copy is off straight away; its component
  // is gone only after the next frame.
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(CoroutineHandler::s_instnace.get(), &first);

  engine::Ref<CoroutineHandler> secondRef(second);
  world.frame(kFrame);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(&CoroutineHandler::instnace(world), &first);
}

TEST_F(CoroutineHandlerTest, TheEmptyRoutineEndsAsSoonAsItStarts) {
  Job_eum job;
  EXPECT_FALSE(job.MoveNext());
  EXPECT_EQ(&job.Current(), &job);
  engine::RoutineHandle handle = CoroutineHandler::instnace(world).startRoutine(job);
  EXPECT_FALSE(handle.running());
}

}  // namespace
