/*
 * Builds one busy scene from scratch twice, each time in its own world, and requires both runs to
 * end with identical bytes of body state and the same contact events in the same order. Nothing in
 * the scene is random, so a difference comes from the simulation.
 */
#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace engine;
using physicstest::ContactLog;
using physicstest::Journal;

namespace {

struct Outcome {
  std::vector<float> state;
  Journal journal;
};

// A heap of boxes and balls tumbling onto a floor next to a pendulum and through a trigger.
Outcome run(int stepCount) {
  // Declared before the world so that it is destroyed after it: the ContactLog components hold
  // references to out.journal.
  Outcome out;
  World world;
  PhysicsWorld physics(world);
  Object& floor = world.createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().size = {30, 1, 30};
  Object& zone = world.createObject("Zone");
  zone.transform().setPosition({0, 1, 0});
  auto& trigger = zone.addComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {3, 2, 3};
  zone.addComponent<ContactLog>(out.journal, "Zone");
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 16; ++i) {
    Object& o = world.createObject("Piece" + std::to_string(i));
    // Heights rise by 1.1 a piece while x repeats every 4 and z every 3, giving an uneven stack:
    // piece 5 starts at (-0.1, 7, 0.34).
    o.transform().setPosition({0.3f * static_cast<float>(i % 4) - 0.4f, 1.5f + 1.1f * static_cast<float>(i), 0.17f * static_cast<float>(i % 3)});
    o.transform().setEulerAngles({7.f * static_cast<float>(i), 11.f * static_cast<float>(i), 0});
    if (i % 3 == 0) o.addComponent<SphereCollider>().radius = 0.4f;
    else o.addComponent<BoxCollider>().size = {0.8f, 0.5f, 0.6f};
    bodies.push_back(&o.addComponent<RigidBody>());
    o.addComponent<ContactLog>(out.journal, o.name());
  }
  Object& bob = world.createObject("Bob");
  bob.transform().setPosition({4, 3, 0});
  bob.addComponent<BoxCollider>().size = glm::vec3(0.4f);
  bodies.push_back(&bob.addComponent<RigidBody>());
  bodies.back()->setVelocity({0, 0, 3});
  auto& joint = bob.addComponent<ConfigurableJoint>();
  // With no connectedBody the anchor is pinned to the world, 2 above the bob at (4, 5, 0).
  joint.anchor = {0, 2, 0};
  joint.setLinearMotion(JointMotion::Locked);

  world.runFrames(stepCount, 0.02);
  for (RigidBody* b : bodies) {
    const glm::vec3 p = b->transform().position();
    const glm::quat q = b->transform().rotation();
    const glm::vec3 v = b->velocity();
    out.state.insert(out.state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z});
  }
  return out;
}

TEST(Determinism, TheSameSceneRunTwiceEndsInTheSameStateBitForBit) {
  const Outcome first = run(300);
  const Outcome second = run(300);
  ASSERT_EQ(first.state.size(), second.state.size());
  // Compares bytes, not values, so even 0 and -0 count as different. The size check above must
  // stop the test first, since this reads the first run's length from both buffers.
  EXPECT_EQ(std::memcmp(first.state.data(), second.state.data(), first.state.size() * sizeof(float)), 0);
  EXPECT_EQ(first.journal, second.journal);
  // Something did happen: pieces met the floor and passed the zone.
  EXPECT_GT(first.journal.size(), 100u);
}

}  // namespace
