#include "Recorder.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;
using enginetest::StageRecorder;
using ::testing::ElementsAre;

namespace {

Routine noteEachFrame(Recorder& r) {
  for (;;) {
    co_await nextFrame();
    r.note("routine");
  }
}

Routine noteAfterPhysics(Recorder& r) {
  for (;;) {
    co_await afterPhysicsStep();
    r.note("afterPhysics");
  }
}

}  // namespace

// The frame order is the contract every later module relies on; this pins it end to end.
TEST(FrameLoop, StagesRunInTheFixedOrder) {
  Journal j;
  World world;
  StageRecorder stages(j);
  world.addSubsystem(stages);
  auto& r = world.createObject("a").addComponent<Recorder>(j, "a");
  EXPECT_THAT(j, ElementsAre("a:create", "a:enable"));
  j.clear();

  r.startRoutine(noteEachFrame(r));
  r.startRoutine(noteAfterPhysics(r));
  r.invoke("late call", 0.f, [&] { r.note("invoke"); });
  world.frame(0.02);  // exactly one physics step
  EXPECT_THAT(j, ElementsAre("input", "a:start", "a:physics", "simulate", "a:afterPhysics", "pointer", "a:update",
                             "a:routine", "a:invoke", "a:late", "animate", "render", "endFrame"));

  j.clear();
  world.destroy(r.object());
  world.frame(0.02);
  EXPECT_THAT(j, ElementsAre("input", "a:physics", "simulate", "a:afterPhysics", "pointer", "a:update", "a:routine",
                             "a:late", "animate", "render", "a:disable", "a:destroy", "endFrame"));
}

TEST(FrameLoop, PhysicsStepsFollowScaledTime) {
  Journal j;
  World world;
  world.createObject("a").addComponent<Recorder>(j, "a");
  auto steps = [&] { return std::count(j.begin(), j.end(), "a:physics"); };

  world.runFrames(60);  // one second at 60 frames a second, 0.02 s steps
  EXPECT_EQ(steps(), 50);

  j.clear();
  world.time().setTimeScale(0);
  world.runFrames(30);
  EXPECT_EQ(steps(), 0);

  j.clear();
  world.time().setTimeScale(2);
  world.runFrames(30);  // half a real second is one scaled second
  EXPECT_EQ(steps(), 50);
}

TEST(FrameLoop, FrameTimeIsCappedAndReadsTheStepInsidePhysics) {
  World world;
  struct Probe : Component {
    float inStep = -1, inFrame = -1;
    void onPhysicsStep() override { inStep = time().deltaTime(); }
    void onUpdate() override { inFrame = time().deltaTime(); }
  };
  auto& p = world.createObject().addComponent<Probe>();
  world.frame(2.0);  // a stall: capped to a third of a second
  EXPECT_FLOAT_EQ(p.inFrame, 1.f / 3.f);
  EXPECT_FLOAT_EQ(p.inStep, 0.02f);
  EXPECT_NEAR(world.time().time(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(world.time().realTime(), 2.0, 1e-9);
}

TEST(FrameLoop, ComponentAddedMidFrameStartsBeforeItsFirstUpdate) {
  Journal j;
  World world;
  struct Spawner : Component {
    Journal* j;
    bool done = false;
    void onUpdate() override {
      if (done) return;
      done = true;
      object().world().createObject("late").addComponent<Recorder>(*j, "late");
    }
  };
  world.createObject("s").addComponent<Spawner>().j = &j;
  world.frame(1.0 / 60);
  EXPECT_THAT(j, ElementsAre("late:create", "late:enable"));
  j.clear();
  world.frame(1.0 / 60);
  EXPECT_EQ(j.front(), "late:start");
}

TEST(FrameLoop, StartRunsBeforeTheFirstPhysicsStepWhenThatComesFirst) {
  Journal j;
  World world;
  world.createObject("a").addComponent<Recorder>(j, "a");
  j.clear();
  world.frame(0.02);
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "a:start");
  EXPECT_EQ(j[1], "a:physics");
}
