#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using physicstest::PhysicsTest;

namespace {

constexpr double kFrame = 1.0 / 60;

// Reads where its object is, inside the physics steps and in the frame.
struct Probe : Component {
  RigidBody* body = nullptr;
  float stepGap = -1, frameGap = -1;
  void onPhysicsStep() override { stepGap = glm::length(transform().position() - body->position()); }
  void onUpdate() override { frameGap = glm::length(transform().position() - body->position()); }
};

struct Interpolation : PhysicsTest {
  // A box gliding along +X at 6 m/s: 0.12 m a step, 0.1 m a frame.
  RigidBody& glider(bool interpolate) {
    Object& o = box("Glider", {0, 5, 0});
    RigidBody& b = body(o);
    b.useGravity = false;
    b.angularDrag = 0;
    b.interpolate = interpolate;
    b.setVelocity({6, 0, 0});
    return b;
  }
  // How far the transform moved in each of `n` frames of 1/60 s.
  std::vector<float> advances(const RigidBody& b, int n) {
    std::vector<float> out;
    float last = b.transform().position().x;
    for (int i = 0; i < n; ++i) {
      world.frame(kFrame);
      const float x = b.transform().position().x;
      out.push_back(x - last);
      last = x;
    }
    return out;
  }
};

TEST_F(Interpolation, EveryFrameAdvancesByTheSameAmount) {
  RigidBody& smooth = glider(true);
  world.runFrames(6, kFrame);
  for (float d : advances(smooth, 30)) EXPECT_NEAR(d, 0.1f, 1e-3f);
}

TEST_F(Interpolation, WithoutItTheFrameThatGetsNoStepStandsStill) {
  RigidBody& plain = glider(false);
  world.runFrames(6, kFrame);
  const std::vector<float> d = advances(plain, 30);
  EXPECT_EQ(std::count_if(d.begin(), d.end(), [](float x) { return x == 0; }), 5);
}

TEST_F(Interpolation, StepsReadTheSimulatedPoseAndFramesTheShownOne) {
  RigidBody& b = glider(true);
  auto& probe = b.object().addComponent<Probe>();
  probe.body = &b;
  world.runFrames(10, kFrame);
  EXPECT_EQ(probe.stepGap, 0);
  EXPECT_GT(probe.frameGap, 0.01f);
  EXPECT_LT(probe.frameGap, 0.12f);
  // Shown poses never reach Bullet: with the time stopped the body stays where it was simulated.
  const glm::vec3 simulated = b.position();
  world.time().setTimeScale(0);
  world.runFrames(5, kFrame);
  EXPECT_EQ(b.position(), simulated);
}

// A body placed by code between steps is drawn there at once: it neither slides from where it
// was nor springs back to it.
TEST_F(Interpolation, ATeleportedBodyIsShownWhereItWasPut) {
  RigidBody& b = glider(true);
  world.runFrames(10, kFrame);
  b.teleport({100, 5, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(b.position().x, 100);
  float last = 100;
  for (int i = 0; i < 6; ++i) {
    world.frame(kFrame);
    const float x = b.transform().position().x;
    EXPECT_GE(x, last) << i;
    EXPECT_LT(x - last, 0.15f) << i;
    last = x;
  }
  // Moving the transform itself does the same.
  b.transform().setPosition({-50, 5, 0});
  world.runFrames(2, kFrame);  // at least one step takes the move to the body
  EXPECT_NEAR(b.transform().position().x, -50, 0.25f);
  EXPECT_NEAR(b.position().x, -50, 0.25f);
}

// A routine resumed right after a step is inside the physics stage: where it puts the body is
// where the body is, and what the frame shows.
TEST_F(Interpolation, APlacementRightAfterAStepIsKept) {
  RigidBody& b = glider(true);
  world.runFrames(5, kFrame);
  bool placed = false;
  b.startRoutine([](RigidBody& body, bool& placed) -> Routine {
    co_await afterPhysicsStep();
    body.transform().setPosition({-20, 5, 0});
    placed = true;
  }(b, placed));
  while (!placed) world.frame(kFrame);
  EXPECT_EQ(b.transform().position().x, -20);
  world.runFrames(2, kFrame);
  EXPECT_NEAR(b.position().x, -20, 0.25f);
  EXPECT_NEAR(b.transform().position().x, -20, 0.25f);
}

}  // namespace
