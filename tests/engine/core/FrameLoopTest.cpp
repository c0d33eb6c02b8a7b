#include "Recorder.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <sstream>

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

struct Quiet : Component {};
struct Updates : Component {
  int calls = 0;
  void onUpdate() override { ++calls; }
};
struct InheritsUpdate : Updates {};
struct HiddenLate : Component {
  int calls = 0;

 private:
  void onLateUpdate() override { ++calls; }
};
struct Listens : Component {
  void onTriggerStay(Collider&) override {}
};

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

// Which passes reach a component follows from the hooks its type overrides, found by the world
// without the component saying anything.
TEST(FrameLoop, PassesReachTheComponentsThatOverrideTheirHooks) {
  static_assert(Component::stagesOf<Quiet>() == 0);
  static_assert(Component::stagesOf<Updates>() == kUpdateStage);
  static_assert(Component::stagesOf<InheritsUpdate>() == kUpdateStage);
  static_assert(Component::stagesOf<HiddenLate>() == kLateUpdateStage);
  static_assert(Component::stagesOf<Listens>() == kTriggerStage);
  World world;
  auto& inherited = world.createObject().addComponent<InheritsUpdate>();
  auto& hidden = world.createObject().addComponent<HiddenLate>();
  // Made outside the templates, a component's type cannot be read: it takes every pass.
  auto& unknown = static_cast<Updates&>(world.createObject().addComponent(std::make_unique<Updates>()));
  EXPECT_EQ(unknown.stages(), kAllStages);
  world.runFrames(3);
  EXPECT_EQ(inherited.calls, 3);
  EXPECT_EQ(hidden.calls, 3);
  EXPECT_EQ(unknown.calls, 3);
}

// At a high time scale a stall would ask for dozens of steps; a frame runs at most the cap and
// drops the rest, and the next frame steps normally.
TEST(FrameLoop, AFrameRunsAtMostTheCappedNumberOfSteps) {
  Journal j;
  World world;
  world.createObject("a").addComponent<Recorder>(j, "a");
  auto steps = [&] { return std::count(j.begin(), j.end(), "a:physics"); };
  world.time().setTimeScale(4);
  world.frame(2.0);  // a third of a second after the cap, four times over: 66 steps' worth
  EXPECT_EQ(steps(), world.time().maximumPhysicsSteps());
  j.clear();
  world.frame(0.02);  // 0.08 s of scaled time
  EXPECT_EQ(steps(), 4);
}

TEST(FrameLoop, AProfileTimesEveryStageOfEveryFrame) {
  std::ostringstream lines;
  FrameProfile profile(&lines);
  World world;
  world.createObject().addComponent<Updates>();
  world.setProfile(&profile);
  world.frame(0.04);  // two steps
  world.time().setTimeScale(20);
  world.frame(1.0 / 60);  // sixteen steps' worth, eight run
  world.setProfile(nullptr);
  world.frame(1.0 / 60);
  EXPECT_EQ(profile.frames(), 2u);
  std::istringstream in(lines.str());
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, third));
  EXPECT_THAT(first, ::testing::StartsWith(R"({"frame":1,"total":)"));
  EXPECT_THAT(first, ::testing::HasSubstr(R"("dropped":0,)"));
  EXPECT_EQ(std::count(first.begin(), first.end(), '{'), 3);  // the frame and its two steps
  EXPECT_THAT(second, ::testing::HasSubstr(R"("dropped":8,)"));
  const std::string summary = profile.summary();
  for (const char* stage : {"input", "step hooks", "step simulation", "start", "update", "render", "end", "frame"}) {
    EXPECT_THAT(summary, ::testing::HasSubstr(stage));
  }
}

// Subsystems and worlds may go in either order: a subsystem that goes first leaves its world, one
// that outlives its world does not touch it again, and one moved to another world leaves the first.
TEST(Subsystems, GoInEitherOrderAndBelongToOneWorld) {
  Journal journal;
  World world;
  {
    StageRecorder early(journal);
    world.addSubsystem(early);
  }
  world.frame(1.0 / 60);  // would call the gone subsystem
  EXPECT_TRUE(journal.empty());

  auto outliving = std::make_unique<StageRecorder>(journal);
  {
    World brief;
    brief.addSubsystem(*outliving);
    World other;
    other.addSubsystem(*outliving);
    brief.frame(1.0 / 60);
    EXPECT_TRUE(journal.empty());
    other.frame(1.0 / 60);
    EXPECT_FALSE(journal.empty());
  }
  outliving.reset();  // its world has gone already
}
