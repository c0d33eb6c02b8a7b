/*
 * Checks how routines, which are coroutines owned by a component, start, wait, await one another,
 * fail and stop, and how delayed calls by name keep time. A routine runs up to its first wait
 * inside startRoutine, and frames of the world resume it after that. The small coroutines at the
 * top report progress through references to the test's locals, so those locals have to outlive the
 * routine's last step.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

struct Owner : Component {};

// Counts before it waits, so the start call itself already gives 1 and each resumption adds one
// more. The wait comes in as a function pointer, which lets the same loop measure both frames and
// physics steps.
Routine countSteps(int& steps, WaitAwaiter (*wait)()) {
  for (;;) {
    ++steps;
    co_await wait();
  }
}

Routine afterSeconds(float s, bool& done) {
  co_await waitSeconds(s);
  done = true;
}

Routine afterRealSeconds(float s, bool& done) {
  co_await waitRealSeconds(s);
  done = true;
}

Routine child(std::vector<int>& log) {
  log.push_back(2);
  co_await nextFrame();
  log.push_back(3);
}

Routine parent(std::vector<int>& log) {
  log.push_back(1);
  co_await child(log);
  log.push_back(4);
}

Routine quick(int& count) {
  ++count;
  co_return;
}

// Many awaited routines in one step that end without waiting, then a wait: each must hand control
// back without the stack growing with the count.
Routine manyQuick(int& count, int n) {
  for (int i = 0; i < n; ++i) co_await quick(count);
  co_await nextFrame();
  ++count;
}

Routine failing(std::vector<int>& log) {
  log.push_back(2);
  co_await nextFrame();
  throw std::runtime_error("the field is gone");
}

Routine failingAtOnce(std::vector<int>& log) {
  log.push_back(2);
  throw std::runtime_error("the field is gone");
  // Control never gets here, but the keyword makes the function a coroutine. Without it this would
  // be an ordinary function that throws while being called, not a routine that fails.
  co_return;
}

Routine awaitingFailure(std::vector<int>& log, Routine (*child)(std::vector<int>&)) {
  log.push_back(1);
  co_await child(log);
  log.push_back(3);  // never: the work it awaited did not happen
}

struct Fixture : ::testing::Test {
  World world;
  // Built from world, so it has to stay declared after it. The reference is good only until a test
  // destroys the owner's object.
  Owner& owner = world.createObject("owner").addComponent<Owner>();
};

}  // namespace

using RoutineTest = Fixture;

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  int steps = 0;
  RoutineHandle h = owner.startRoutine(countSteps(steps, nextFrame));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(h.running());
  world.frame(1.0 / 60);
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeScaleZeroWhileRealWaitsGoOn) {
  bool scaled = false, real = false;
  owner.startRoutine(afterSeconds(0.5f, scaled));
  owner.startRoutine(afterRealSeconds(0.5f, real));
  world.time().setTimeScale(0);
  // A full real second passes while scaled time stands still: the real wait of 0.5 s ends and the
  // scaled one has not advanced at all.
  world.runFrames(60);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  world.time().setTimeScale(1);
  // The scaled wait starts counting only now: 29 frames reach 0.483 s, and two more take it past
  // 0.5 s.
  world.runFrames(29);
  EXPECT_FALSE(scaled);
  world.runFrames(2);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame) {
  bool done = false;
  owner.startRoutine(afterSeconds(0, done));
  EXPECT_FALSE(done);
  world.frame(1.0 / 60);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AwaitedRoutineRunsInPlace) {
  std::vector<int> log;
  RoutineHandle h = owner.startRoutine(parent(log));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  world.frame(1.0 / 60);
  // One frame is enough for both: the child resumes and logs 3, and its end hands control straight
  // back to the parent, which logs 4 without waiting for another frame.
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, AwaitingManyRoutinesThatEndAtOnceKeepsTheStackFlat) {
  int count = 0;
  RoutineHandle h = owner.startRoutine(manyQuick(count, 200000));
  // All the awaits finish inside the start call, so the count is complete before any frame has
  // run.
  EXPECT_EQ(count, 200000);
  world.frame(1.0 / 60);
  EXPECT_EQ(count, 200001);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, AnExceptionEndsTheAwaitedRoutineAndEveryOneAwaitingIt) {
  // Whether the awaited routine throws after a wait or before its first one.
  for (auto child : {failing, failingAtOnce}) {
    SCOPED_TRACE(child == failing ? "after a wait" : "at once");
    LogCapture log;
    std::vector<int> steps;
    RoutineHandle h = owner.startRoutine(awaitingFailure(steps, child));
    // One frame brings the delayed throw. The others would let a wrongly resumed awaiting routine
    // log its 3.
    world.runFrames(3);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.contains("the field is gone; the routines awaiting it end too", LogLevel::Error));
  }
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  bool flag = false, done = false;
  // The flags are passed as parameters instead of being captured. The lambda object is a temporary
  // that is gone after this statement, while the coroutine keeps its parameters in its own frame,
  // so captures would dangle at the first resumption.
  owner.startRoutine([](bool& flag, bool& done) -> Routine {
    co_await waitUntil([&] { return flag; });
    done = true;
  }(flag, done));
  world.runFrames(3);
  EXPECT_FALSE(done);
  flag = true;
  world.frame(1.0 / 60);
  EXPECT_TRUE(done);
}

// Which events end a routine: its owner's object going away ends it, the component alone being
// disabled does not.
TEST_F(RoutineTest, StopSemantics) {
  struct Case {
    const char* what;
    std::function<void(World&, Owner&, RoutineHandle&)> act;
    bool stillRunning;
    int steps;  // the first step, plus one for each frame it still ran
  };
  const std::vector<Case> cases = {
      {"stop by handle", [](World&, Owner& o, RoutineHandle& h) { o.stopRoutine(h); }, false, 1},
      {"stop all", [](World&, Owner& o, RoutineHandle&) { o.stopAllRoutines(); }, false, 1},
      {"object deactivated", [](World&, Owner& o, RoutineHandle&) { o.object().setActive(false); }, false, 1},
      {"parent deactivated",
       [](World& w, Owner& o, RoutineHandle&) {
         Object& p = w.createObject("p");
         o.transform().setParent(&p.transform());
         p.setActive(false);
       },
       false, 1},
      // Destruction waits for the end of the frame, so the routine has that frame still.
      {"object destroyed", [](World& w, Owner& o, RoutineHandle&) { w.destroy(o.object()); }, false, 2},
      {"component disabled", [](World&, Owner& o, RoutineHandle&) { o.setEnabled(false); }, true, 3},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so that an object deactivated or destroyed in one cannot affect
    // the next.
    World w;
    Owner& o = w.createObject("o").addComponent<Owner>();
    int steps = 0;
    RoutineHandle h = o.startRoutine(countSteps(steps, nextFrame));
    c.act(w, o, h);
    // Two frames tell the cases apart: a routine stopped at once stays at 1, one whose object is
    // being destroyed gets one more frame and reaches 2, and one that survives reaches 3.
    w.runFrames(2);
    EXPECT_EQ(h.running(), c.stillRunning) << c.what;
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  owner.object().setActive(false);
  int steps = 0;
  RoutineHandle h = owner.startRoutine(countSteps(steps, nextFrame));
  // The refused start still returns a handle that can be asked, and the body has not run even its
  // first step.
  EXPECT_FALSE(h.running());
  EXPECT_EQ(steps, 0);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  int after = 0;
  Owner* o = &owner;
  owner.startRoutine([](Owner* o, int& after) -> Routine {
    co_await nextFrame();
    o->stopAllRoutines();
    ++after;  // runs on to the next wait, then ends
    co_await nextFrame();
    ++after;
  }(o, after));
  world.runFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AfterPhysicsStepResumesOncePerStep) {
  int steps = 0;
  owner.startRoutine(countSteps(steps, afterPhysicsStep));
  world.frame(0.01);  // no step yet
  EXPECT_EQ(steps, 1);
  world.frame(0.05);  // 0.06 s accumulated: three steps
  EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, DelayedCallsByName) {
  int calls = 0;
  owner.invoke("fire", 1.f, [&] { ++calls; });
  EXPECT_TRUE(owner.isInvoking("fire"));
  EXPECT_FALSE(owner.isInvoking("other"));
  EXPECT_TRUE(owner.isInvoking());
  // The call is due at 1 s: 59 frames make 0.983 s, and the two that follow bring it to 1.017 s.
  world.runFrames(59);
  EXPECT_EQ(calls, 0);
  world.runFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(owner.isInvoking("fire"));

  owner.invoke("fire", 1.f, [&] { ++calls; });
  owner.cancelInvoke("fire");
  // Two seconds go well past the time the cancelled call was due.
  world.runFrames(120);
  EXPECT_EQ(calls, 1);

  owner.invokeRepeating("tick", 0.5f, 0.5f, [&] { ++calls; });
  world.runFrames(121);  // fires at 0.5, 1.0, 1.5, 2.0
  // Four ticks on top of the one call counted earlier. The 121st frame puts the clock at 2.017 s,
  // clear of rounding at the tick due at 2.0.
  EXPECT_EQ(calls, 5);
  owner.cancelInvoke();
  EXPECT_FALSE(owner.isInvoking());
}

TEST_F(RoutineTest, DelayedCallsUseScaledTimeAndDieWithTheOwner) {
  int calls = 0;
  owner.invoke("fire", 0.5f, [&] { ++calls; });
  world.time().setTimeScale(0);
  world.runFrames(120);
  EXPECT_EQ(calls, 0);
  world.time().setTimeScale(1);
  world.destroy(owner.object());
  // One second of scaled time would be enough for the 0.5 s call, had its owner not been destroyed
  // in the first of these frames.
  world.runFrames(60);
  EXPECT_EQ(calls, 0);
}
