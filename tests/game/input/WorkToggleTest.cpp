/*
 * Checks toggles that can only flip a work flag and report its new state, and ForceWork, which
 * gets a wanted state out of such a toggle by flipping until it reports that state. Implement
 * hands out the toggle as a hook; the tests either store it in the Machine's slot or pass it
 * straight to ForceWork, and then compare the flag and the number of flips.
 */
#include "game/input/WorkToggle.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/machines/MachineHooks.h"

#include <gtest/gtest.h>

namespace {

// An implement with one work flag behind a flip-only toggle, counting its flips.
struct Implement : engine::Component {
  bool working = false;
  int flips = 0;
  bool Toggle() {
    ++flips;
    working = !working;
    return working;
  }
  boolReturnDelatage toggle() {
    boolReturnDelatage hook;
    // The hook is joined with this component as its owner, which is how it can read unset once the
    // implement is destroyed.
    hook.join(*this, [this] { return Toggle(); });
    return hook;
  }
};

// A machine backing its hook slots with plain fields, as the tractor and the harvester do.
struct Machine : engine::Component, MachineHooks {};

class WorkToggleTest : public testing::Test {
 protected:
  engine::World world;
  Implement& implement = world.createObject("Implement").addComponent<Implement>();
  Machine& machine = world.createObject("Machine").addComponent<Machine>();
};

TEST_F(WorkToggleTest, InvokingTwiceRestoresTheStateAndReportsNewThenOld) {
  for (bool start : {false, true}) {
    implement.working = start;
    machine.TaskCheckDelegate() = implement.toggle();
    IMachineActions& actions = machine;
    EXPECT_EQ(actions.TaskCheckDelegate()(), !start);
    EXPECT_EQ(actions.TaskCheckDelegate()(), start);
    EXPECT_EQ(implement.working, start);
  }
}

TEST_F(WorkToggleTest, ForcingFlipsOnceOrTwiceAndEndsInTheWantedState) {
  struct Case {
    bool start, want;
    int flips;
  };
  // The state cannot be asked for without flipping: an implement already working goes to false on
  // the first flip and needs a second to return to true.
  for (const Case& c : {Case{false, true, 1}, Case{true, true, 2}, Case{true, false, 1}, Case{false, false, 2}}) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << ", want " << c.want);
    implement.working = c.start;
    implement.flips = 0;
    EXPECT_TRUE(ForceWork(implement.toggle(), c.want));
    EXPECT_EQ(implement.working, c.want);
    EXPECT_EQ(implement.flips, c.flips);
  }
}

TEST_F(WorkToggleTest, UnsetOrDeadTogglesAreNotInvoked) {
  EXPECT_FALSE(machine.TaskCheckDelegate());
  EXPECT_FALSE(ForceWork(machine.TaskCheckDelegate(), true));

  machine.TaskCheckDelegate() = implement.toggle();
  world.destroy(implement.object());
  world.frame(1.0 / 60);
  EXPECT_FALSE(machine.TaskCheckDelegate()) << "a toggle whose implement is gone reads unset";
  EXPECT_FALSE(ForceWork(machine.TaskCheckDelegate(), false));
}

TEST_F(WorkToggleTest, AToggleThatNeverReachesTheStateIsFlippedTwiceAtMost) {
  int calls = 0;
  boolReturnDelatage stuck;
  // Joined without an owner, and it reports true on every call, so a wish for false cannot be met
  // and the limit of two calls shows.
  stuck.join([&] {
    ++calls;
    return true;
  });
  EXPECT_FALSE(ForceWork(stuck, false));
  EXPECT_EQ(calls, 2);
}

}  // namespace
