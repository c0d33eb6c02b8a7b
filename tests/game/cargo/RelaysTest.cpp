// The contact relays: trigger and collision contacts of a real physics world forwarded to the
// operations a scene configures, and the relay's own body held in place.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/cargo/CollisionDetector.h"
#include "game/cargo/TriggerDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records the contacts a relay hands it, by operation name and the other object's name.
class Receiver : public engine::Component, public ICallTarget {
 public:
  // The contacts test compares this list as a whole, so a contact that is extra, missing or out of
  // order fails it.
  std::vector<std::string> heard;

  void Enter(engine::Collider& c) { heard.push_back("Enter " + c.object().name()); }
  void Exit(engine::Collider& c) { heard.push_back("Exit " + c.object().name()); }
  void Hit(const engine::Collision& c) { heard.push_back("Hit " + c.object().name()); }
  void Left(const engine::Collision& c) { heard.push_back("Left " + c.object().name()); }

  // A relay knows its target by operation name alone. Call and HasCall read the same table, so
  // what is reported as available and what can be run stay in step.
  bool Call(std::string_view operation, const CallArgs& args) override { return table().call(*this, operation, args); }
  bool HasCall(std::string_view operation) const override { return table().has(operation); }

 private:
  static const CallTable<Receiver>& table() {
    // Built on first use and shared by all receivers: the entries are member pointers, and the
    // object is passed in with each call.
    static const CallTable<Receiver> t = [] {
      CallTable<Receiver> c;
      c.addCollider("Enter", &Receiver::Enter)
          .addCollider("Exit", &Receiver::Exit)
          .addCollision("Hit", &Receiver::Hit)
          .addCollision("Left", &Receiver::Left);
      return c;
    }();
    return t;
  }
};

class Relays : public ::testing::Test {
 protected:
  engine::Object& box(const std::string& name, glm::vec3 at, bool trigger, bool body) {
    engine::Object& o = world.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().isTrigger = trigger;
    if (body) o.addComponent<engine::RigidBody>();
    return o;
  }
  void steps(int n) { world.runFrames(n, 0.02); }

  engine::World world;
  // The world has to be declared before the physics and the receiver, because both initialisers
  // use it; destruction runs the other way round.
  engine::PhysicsWorld physics{world};
  Receiver& receiver = world.createObject("Receiver").addComponent<Receiver>();
};

TEST_F(Relays, ARelaysOwnBodyNeitherFallsNorTurns) {
  for (bool collision : {false, true}) {
    SCOPED_TRACE(collision ? "collision relay" : "trigger relay");
    // Both carriers stay in the one world, so they stand 5 units apart on x and the second round
    // is not disturbed by the first.
    engine::Object& carrier = box(collision ? "Bumper" : "Hook", {collision ? 5.0f : 0.0f, 3, 0}, !collision, true);
    if (collision) {
      carrier.addComponent<CollisionDetector>();
    } else {
      carrier.addComponent<TriggerDetector>();
    }
    // Turned after the relay was added, so the hold has to keep the yaw the carrier has now, not
    // the one it had when the relay arrived.
    carrier.transform().setEulerAngles({0, 30, 0});
    auto& body = *carrier.getComponent<engine::RigidBody>();
    // The test sets neither of these itself; adding the relay has to have done it.
    EXPECT_FALSE(body.useGravity);
    EXPECT_EQ(body.constraints, engine::Freeze::All);
    // A free body would spin from this kick and fall during the 50 × 0.02 = 1 s that follows.
    body.addTorque({0, 50, 0}, engine::ForceMode::VelocityChange);
    steps(50);
    EXPECT_NEAR(carrier.transform().position().y, 3, 1e-4f);
    EXPECT_NEAR(carrier.transform().eulerAngles().y, 30, 1e-2f);
  }
}

TEST_F(Relays, ContactsReachTheConfiguredOperationsWithTheOtherSide) {
  engine::Object& hook = box("Hook", {0, 0, 0}, true, false);
  auto& triggers = hook.addComponent<TriggerDetector>();
  triggers.Enter = {{&receiver, "Enter", ""}};
  triggers.Exit = {{&receiver, "Exit", ""}};
  engine::Object& floor = box("Floor", {10, 0, 0}, false, false);
  floor.getComponent<engine::BoxCollider>()->size = {4, 1, 4};
  auto& collisions = floor.addComponent<CollisionDetector>();
  collisions.Enter = {{&receiver, "Hit", ""}};
  collisions.Exit = {{&receiver, "Left", ""}};  // no Stay configured
  box("Silent", {20, 0, 0}, true, false).addComponent<TriggerDetector>();  // no events at all

  engine::Object& crate = box("Crate", {0, 0, 0}, false, true);
  // Without gravity the crate stays inside the hook until the test moves it.
  crate.getComponent<engine::RigidBody>()->useGravity = false;
  steps(3);
  // This takes the crate out of the hook before it can touch the floor, which is why Exit comes
  // before Hit. At 2 units per second, the 30 steps (0.6 s) allow up to 1.2 units of travel,
  // enough to come down on the floor box.
  crate.transform().setPosition({10, 1.2f, 0});
  crate.getComponent<engine::RigidBody>()->setVelocity({0, -2, 0});
  steps(30);
  // Leaving the floor gives Left; entering the silent relay, and leaving it with the next move,
  // must add nothing to the list.
  crate.transform().setPosition({20, 0, 0});
  steps(3);
  crate.transform().setPosition({40, 0, 0});
  steps(3);
  EXPECT_EQ(receiver.heard, (std::vector<std::string>{"Enter Crate", "Exit Crate", "Hit Crate", "Left Crate"}));
}

}  // namespace
