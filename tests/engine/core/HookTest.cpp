/*
 * Checks that a hook runs its joined callables in order, returns the last one's result and passes
 * over those whose target has been destroyed. Tests that need targets make them as plain
 * components in a World of their own, because it takes a frame of that world to carry a
 * destruction out.
 */
#include "engine/core/Hook.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Hook, UnsetIsEmptyAndInvokingItDoesNothing) {
  Hook<bool()> h;
  EXPECT_TRUE(h.empty());
  EXPECT_FALSE(h);
  EXPECT_FALSE(h());
}

TEST(Hook, JoinedCallablesRunInOrderAndTheLastResultWins) {
  World world;
  auto& a = world.createObject("a").addComponent<Component>();
  auto& b = world.createObject("b").addComponent<Component>();
  std::vector<int> order;
  Hook<int()> h;
  h.join(a, [&] { order.push_back(1); return 10; });
  h.join(b, [&] { order.push_back(2); return 20; });
  EXPECT_EQ(h(), 20);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  // A copy is independent of the original, as the game's hook copies are.
  Hook<int()> copy = h;
  h.clear();
  EXPECT_TRUE(h.empty());
  EXPECT_EQ(copy(), 20);

  Hook<int()> joined;
  joined += copy;
  joined.join([] { return 30; });
  EXPECT_EQ(joined(), 30);
}

TEST(Hook, CallablesOfDestroyedTargetsAreSkipped) {
  World world;
  Object& ao = world.createObject("a");
  auto& a = ao.addComponent<Component>();
  auto& b = world.createObject("b").addComponent<Component>();
  int calls = 0;
  Hook<int()> h;
  // b joins before a so that the entry that dies is the last one: the result has to fall back from
  // a's 1 to b's 2.
  h.join(b, [&] { ++calls; return 2; });
  h.join(a, [&] { ++calls; return 1; });
  world.destroy(ao);
  world.frame(1.0 / 60);
  EXPECT_EQ(h(), 2);  // the last live entry's result
  EXPECT_EQ(calls, 1);

  // With b's entry gone too, nothing live is left, and an entry of the destroyed a must not keep
  // the hook from reading as empty.
  h.leave(b);
  EXPECT_TRUE(h.empty());
}

TEST(Hook, SetReplacesEverything) {
  World world;
  auto& a = world.createObject("a").addComponent<Component>();
  int which = 0;
  Hook<void()> h;
  h.join(a, [&] { which = 1; });
  h.set(a, [&] { which = 2; });
  h();
  EXPECT_EQ(which, 2);
}
