// Hitching in a gameplay scene built in code: a tractor (the level's vehicle) with its "Huk"
// hook, its towing point and its mount, and implements made beside it whose hook triggers relay
// their contacts to the hitch as the scene files wire them. A level's first checkpoint is a
// pick-up. There is no gravity, so nothing moves unless something pushes it.

#include "game/gameplay/GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/ui/Button.h"
#include "game/cargo/TriggerDetector.h"
#include "game/machines/AttachmentPoint.h"
#include "game/machines/FixedAttach.h"
#include "game/machines/IJointAble.h"
#include "game/machines/MachinesComponents.h"
#include "game/machines/TractorController.h"

#include <algorithm>

using namespace engine;

namespace {

/// A towed implement that works, as the disk cultivator does.
class Cultivator : public IJointAble {
 public:
  void onCreate() override {
    TaskDelgate.set(*this, [this] { return isTask = !isTask; });
  }
};

/// A mounted implement with a work toggle that counts its flips, and a seed selector.
class Seeder : public FixedAttach {
 public:
  int flips = 0;
  void onCreate() override {
    TaskDelegate.set(*this, [this] {
      ++flips;
      return isTask = !isTask;
    });
    SeedChangerDelegate.set(*this, [] {});
  }
  bool working() const { return isTask; }
};

class HitchTest : public gameplaytest::GameplayTest {
 protected:
  HitchTest() {
    registerMachinesComponents(library.components());
    // Towing point 2 m behind the root, the mount beside it facing backwards.
    assets.write("templates/Tractor.json", R"({"name": "Tractor", "tag": "Vehicle",
      "components": [{"type": "RigidBody", "fields": {"mass": 2500}}, {"type": "TestVehicle"}, {"type": "TractorController"},
                     {"type": "AttachmentPoint", "fields": {"attamentPoint": "Tractor/Mount", "connnetedBody": "Tractor:RigidBody"}}],
      "children": [
        {"name": "Huk", "tag": "Huk", "transform": {"position": {"x": 0, "y": 0.7, "z": -2}},
         "components": [{"type": "BoxCollider", "fields": {"size": {"x": 0.4, "y": 0.4, "z": 0.4}, "isTrigger": true}},
                        {"type": "AttachmentPoint", "fields": {"attamentPoint": "Tractor/Huk", "connnetedBody": "Tractor:RigidBody"}}]},
        {"name": "Mount", "transform": {"position": {"x": 0, "y": 0.8, "z": -2.2}, "rotation": {"x": 0, "y": 180, "z": 0}}}]})");
    gm->DetachingButton = &world.createObject("DetachButton").addComponent<Button>();
    gm->taskButton = &world.createObject("TaskButton").addComponent<Button>();
    begin({levelOf({checkpoint({0, 0, 30}, true, true), checkpoint({0, 0, 60}, true)})});
    tractor = &player().object();
    physicsFrames(1);
  }

  void physicsFrames(int n) { world.runFrames(n, 0.02); }
  void hold(double seconds) { physicsFrames(static_cast<int>(seconds / 0.02 + 0.5)); }

  /// An object at `at` turned by `yaw` with a body and an implement T, and a hook trigger at its
  /// hitch point `eye` (local) whose relay calls `receiver` on the implement, as scene files wire it.
  template <class T>
  T& build(glm::vec3 at, float yaw, glm::vec3 eye, const char* receiver, BoxCollider*& hookOut) {
    Object& o = world.createObject("Implement");
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, yaw, 0});
    o.addComponent<RigidBody>().mass = 500;
    T& t = o.addComponent<T>();
    Object& hook = world.createObject("Hook", &o.transform());
    hook.transform().setLocalPosition(eye);
    hookOut = &hook.addComponent<BoxCollider>();
    hookOut->size = glm::vec3(0.6f);
    hookOut->isTrigger = true;
    hook.addComponent<TriggerDetector>().Enter.push_back({&t, receiver, ""});
    t.attachmentPoint = &hook;
    return t;
  }
  template <class T = IJointAble>
  T& jointed(glm::vec3 at, float yaw = 0, glm::vec3 eye = glm::vec3(0)) {
    BoxCollider* hook = nullptr;
    T& t = build<T>(at, yaw, eye, "Receiver", hook);
    t._Hukcolider = hook;
    Object& stand = world.createObject("Stand", &t.transform());
    t.Stand = &stand;
    return t;
  }
  Seeder& mounted(glm::vec3 at, float yaw = 0) {
    BoxCollider* hook = nullptr;
    Seeder& s = build<Seeder>(at, yaw, glm::vec3(0), "FixedReciver", hook);
    s._collider = hook;
    return s;
  }
  static Object& hookOf(const Component& implement) { return implement.transform().child(0)->object(); }

  Object* tractor = nullptr;
  bool detachShown() const { return gm->DetachingButton->object().activeSelf(); }
  bool taskShown() const { return gm->taskButton->object().activeSelf(); }
  glm::vec3 towingPoint() const { return tractor->transform().transformPoint({0, 0.7f, -2}); }
  /// Brings the tractor's hook onto the implement's: the contact hitches at the next step.
  void backOnto(const Component& implement) {
    const Object& hook = hookOf(implement);
    tractor->transform().setPosition(tractor->transform().position() + hook.transform().position() - towingPoint());
  }
};

TEST_F(HitchTest, AJointedImplementHitchesByAPureTranslationAndWiresTheTractor) {
  // Parked a little off the towing point and turned; its eye is 0.3 m in front of its origin.
  IJointAble& trailer = jointed({0.3f, 0.6f, -5}, 30, {0, 0, 0.3f});
  physicsFrames(1);
  EXPECT_FALSE(detachShown());
  const glm::vec3 eyeOffset = hookOf(trailer).transform().position() - trailer.transform().position();
  tractor->transform().setPosition({0.2f, 0, -2.8f});  // the hook 0.2 m off the eye: touching
  physicsFrames(2);
  ASSERT_TRUE(trailer.isAttached);
  EXPECT_NEAR(glm::distance(trailer.transform().position() + eyeOffset, towingPoint()), 0, 1e-4f);
  EXPECT_NEAR(trailer.transform().eulerAngles().y, 30, 1e-3f);
  EXPECT_FALSE(trailer.Stand->activeSelf());
  EXPECT_FALSE(trailer._Hukcolider->enabled());
  auto* joint = trailer.getComponent<ConfigurableJoint>();
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->connectedBody.get(), tractor->getComponent<RigidBody>());
  EXPECT_EQ(joint->xMotion, JointMotion::Locked);
  EXPECT_EQ(joint->angularYMotion, JointMotion::Limited);
  EXPECT_EQ(joint->lowAngularLimit, glm::vec3(-30, -90, -10));
  EXPECT_EQ(joint->highAngularLimit, glm::vec3(30, 90, 10));
  EXPECT_TRUE(joint->enableCollision);
  EXPECT_EQ(joint->anchor, glm::vec3(0));
  // The vehicle's machine now reaches the implement, and the hub shows what it offers.
  EXPECT_EQ(trailer.Attacher.get(), gm->ActivePlayer.get());
  EXPECT_TRUE(tractor->getComponents<AttachmentPoint>()[0]->isAttached);
  auto* machine = tractor->getComponent<TractorController>();
  EXPECT_FALSE(machine->deattaching.empty());
  EXPECT_TRUE(machine->taskCheckDelegate.empty());
  EXPECT_TRUE(detachShown());
  EXPECT_FALSE(taskShown()) << "a trailer has no task";
  EXPECT_EQ(gm->incr, 2) << "the pick-up checkpoint is passed";

  // Another hook contact while hitched changes nothing.
  const glm::vec3 at = trailer.transform().position();
  trailer.Receiver(*tractor->transform().find("Huk")->object().getComponent<BoxCollider>());
  EXPECT_EQ(trailer.transform().position(), at);
}

TEST_F(HitchTest, TheBodyIsFreedHalfASecondAfterHitchingAndParkedTwoSecondsAfterDetaching) {
  IJointAble& trailer = jointed({0, 0.7f, -4.5f});
  hold(3.2);  // parked by then
  ASSERT_TRUE(trailer.m_rigidBody->isKinematic);
  backOnto(trailer);
  physicsFrames(2);
  ASSERT_TRUE(trailer.isAttached);
  hold(0.4);
  EXPECT_TRUE(trailer.m_rigidBody->isKinematic);
  hold(0.2);
  EXPECT_FALSE(trailer.m_rigidBody->isKinematic);

  trailer.m_rigidBody->setVelocity({0, 0, 2});
  gm->AttachmentMachine();  // the detach button
  EXPECT_FALSE(trailer.isAttached);
  EXPECT_EQ(trailer.m_rigidBody->velocity(), glm::vec3(0));
  EXPECT_TRUE(trailer.Stand->activeSelf());
  EXPECT_FALSE(detachShown());
  auto* machine = tractor->getComponent<TractorController>();
  EXPECT_TRUE(machine->deattaching.empty() && machine->aIDelegate.empty() && machine->storageAmountDelegate.empty());
  physicsFrames(1);
  EXPECT_FALSE(trailer.getComponent<ConfigurableJoint>());
  // Still touching, but the hook stays off for two seconds: no hitch until then.
  hold(1.9);
  EXPECT_FALSE(trailer.isAttached);
  EXPECT_FALSE(trailer.m_rigidBody->isKinematic);
  hold(0.2);
  EXPECT_TRUE(trailer.m_rigidBody->isKinematic);
  physicsFrames(2);
  EXPECT_TRUE(trailer.isAttached) << "the hook is back and still touching";
}

TEST_F(HitchTest, AWorkingImplementShowsTheTaskButtonAndStopsWorkingWhenDetached) {
  Cultivator& cultivator = jointed<Cultivator>({0, 0.7f, -4.5f});
  physicsFrames(1);
  backOnto(cultivator);
  physicsFrames(2);
  ASSERT_TRUE(cultivator.isAttached);
  EXPECT_TRUE(taskShown());
  gm->StartStopMachine();
  EXPECT_TRUE(cultivator.isTask);
  gm->AttachmentMachine();
  EXPECT_FALSE(cultivator.isTask);
  EXPECT_FALSE(taskShown());
  EXPECT_TRUE(tractor->getComponent<TractorController>()->taskCheckDelegate.empty());
}

TEST_F(HitchTest, AMountedImplementTurnsToFaceAwayAndRidesOnTheTractor) {
  Seeder& seeder = mounted({0.4f, 0.8f, -4.6f}, 20);
  seeder.transform().setEulerAngles({5, 20, 3});
  physicsFrames(1);
  backOnto(seeder);
  physicsFrames(2);
  ASSERT_TRUE(seeder.isAttached);
  Object& mount = tractor->transform().find("Mount")->object();
  EXPECT_EQ(seeder.transform().parent(), &mount.transform());
  EXPECT_NEAR(glm::distance(seeder.transform().position(), mount.transform().position()), 0, 1e-4f);
  EXPECT_NEAR(angle(seeder.transform().forward(), -mount.transform().forward()), 0, 1e-3f);
  EXPECT_NEAR(angle(seeder.transform().up(), kUp), 0, 1e-3f);
  physicsFrames(1);
  EXPECT_FALSE(seeder.getComponent<RigidBody>()) << "it rides on the tractor's body";
  auto* machine = tractor->getComponent<TractorController>();
  EXPECT_FALSE(machine->seedChangerDelegate.empty());
  EXPECT_TRUE(detachShown() && taskShown());
  EXPECT_EQ(gm->incr, 2);
}

TEST_F(HitchTest, AMountedImplementLeavesWithItsWorkOffAndSettlesTwoSecondsLater) {
  for (bool working : {true, false}) {
    SCOPED_TRACE(working);
    Seeder& seeder = mounted({0, 0.8f, -4.8f});
    physicsFrames(1);
    backOnto(seeder);
    physicsFrames(2);
    ASSERT_TRUE(seeder.isAttached);
    if (working) gm->StartStopMachine();
    ASSERT_EQ(seeder.working(), working);
    const int before = seeder.flips;
    gm->AttachmentMachine();
    tractor->transform().setPosition({10, 0, 0});  // and drives off
    EXPECT_FALSE(seeder.working());
    EXPECT_EQ(seeder.flips - before, working ? 1 : 2) << "a stopped task starts and stops once";
    EXPECT_EQ(seeder.transform().parent(), nullptr);
    auto* body = seeder.getComponent<RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->mass, FixedAttach::kDroppedMass);
    EXPECT_TRUE(tractor->getComponent<TractorController>()->seedChangerDelegate.empty());
    seeder.transform().setEulerAngles({10, 40, 5});
    hold(2.1);
    EXPECT_EQ(body->constraints, Freeze::All);
    EXPECT_TRUE(seeder._collider->enabled());
    EXPECT_NEAR(angle(seeder.transform().up(), kUp), 0, 1e-3f);
    EXPECT_NEAR(seeder.transform().eulerAngles().y, 40, 1e-3f);
    world.destroy(seeder.object());
    tractor->transform().setPosition({0, 0, 0});
    physicsFrames(1);
  }
}

/// Notes the speed of a body as each physics step begins its own work, after the implements'.
class SpeedProbe : public Component {
 public:
  RigidBody* body = nullptr;
  std::vector<float> speeds;
  void onPhysicsStep() override { speeds.push_back(glm::length(body->velocity())); }
};

TEST_F(HitchTest, AStuckTowIsNudgedForwardEachSecondTheThrottleStaysHeld) {
  IJointAble& trailer = jointed({0, 0.7f, -4.5f});
  hold(3.2);
  tractor->getComponent<RigidBody>()->isKinematic = true;  // held fast: the tow cannot move
  backOnto(trailer);
  player().throttleInput(1);
  physicsFrames(1);
  ASSERT_TRUE(trailer.isAttached);
  auto& probe = world.createObject("Probe").addComponent<SpeedProbe>();
  probe.body = trailer.m_rigidBody.get();
  hold(3.3);
  std::vector<std::size_t> nudges;
  for (std::size_t i = 0; i < probe.speeds.size(); ++i) {
    if (probe.speeds[i] > 0.45f) nudges.push_back(i);
  }
  ASSERT_EQ(nudges.size(), 3u);
  // About a second apart, in steps of 0.02 s.
  EXPECT_NEAR(static_cast<float>(nudges[0]), 52, 3);
  EXPECT_NEAR(static_cast<float>(nudges[1] - nudges[0]), 52, 2);
  EXPECT_NEAR(static_cast<float>(nudges[2] - nudges[1]), 52, 2);
  EXPECT_NEAR(probe.speeds[nudges[0]], 0.5f, 1e-4f);
  // Without the throttle nothing pushes.
  player().throttleInput(0);
  probe.speeds.clear();
  hold(2.5);
  EXPECT_LT(*std::max_element(probe.speeds.begin(), probe.speeds.end()), 0.01f);
}

TEST_F(HitchTest, OnlyAHookOfAProperlyLaidOutVehicleHitches) {
  IJointAble& trailer = jointed({0, 0.7f, -4.5f});
  physicsFrames(1);
  // A collider that is not a hook.
  Object& post = world.createObject("Post");
  post.transform().setPosition(hookOf(trailer).transform().position());
  post.addComponent<BoxCollider>().size = glm::vec3(0.3f);
  post.addComponent<RigidBody>().isKinematic = true;
  physicsFrames(2);
  EXPECT_FALSE(trailer.isAttached);
  // A hook on something with a single attachment point is reported and left alone.
  post.setTag("Huk");
  post.addComponent<AttachmentPoint>();
  LogCapture log;
  trailer.Receiver(*post.getComponent<BoxCollider>());
  EXPECT_TRUE(log.contains("a hook needs a towing AttachmentPoint", LogLevel::Error));
  EXPECT_FALSE(trailer.isAttached);
  EXPECT_TRUE(trailer._Hukcolider->enabled());
}

}  // namespace
