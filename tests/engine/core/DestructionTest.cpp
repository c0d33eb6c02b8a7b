#include "Recorder.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// What a hook does to the world while a tree goes.
enum class Action { AddComponent, CreateChild, CreateRoot, MoveSiblingOut, MoveSelfOut, DestroyAll };
// Which hook does it.
enum class In { Disable, Destroy };
// How the tree goes: destroyed, deactivated, or torn down by a scene load.
enum class When { Destroy, Deactivate, SceneLoad };

// What the hook did, kept outside the component, which goes.
struct Outcome {
  Ref<Component> added;
  Ref<Object> made;
  bool done = false;
};

// Does the action once, from the hook it was given.
struct Actor : Component {
  Action action = Action::AddComponent;
  In in = In::Disable;
  Object* sibling = nullptr;
  Object* refuge = nullptr;
  Outcome* out = nullptr;

  void onDisable() override {
    if (in == In::Disable) act();
  }
  void onDestroy() override {
    if (in == In::Destroy) act();
  }
  void act() {
    if (out->done) return;
    out->done = true;
    switch (action) {
      case Action::AddComponent: out->added.reset(&object().addComponent<Component>()); break;
      case Action::CreateChild: out->made.reset(&world().createObject("Late", &transform())); break;
      case Action::CreateRoot: out->made.reset(&world().createObject("LateRoot")); break;
      case Action::MoveSiblingOut: sibling->transform().setParent(&refuge->transform()); break;
      case Action::MoveSelfOut: transform().setParent(&refuge->transform()); break;
      case Action::DestroyAll: world().destroyAll(); break;
    }
  }
};

struct Case {
  const char* name;
  Action action;
  In in;
  When when;
  /// Whether what the hook made or moved is still there afterwards.
  bool survives;
  /// Whether the hook's change was refused with a log line.
  bool refused;
};

// Every live object's parent and children are live: no transform lists one that went.
void expectNoDanglingLinks(const World& world) {
  for (const auto& o : world.objects()) {
    if (!o->alive()) continue;
    if (const Transform* p = o->transform().parent()) {
      EXPECT_TRUE(p->object().alive()) << o->name();
    }
    for (const Transform* c : o->transform().children()) EXPECT_TRUE(c->object().alive()) << o->name();
  }
}

class Destruction : public ::testing::TestWithParam<Case> {};

TEST_P(Destruction, HooksThatChangeTheWorldLeaveItSound) {
  const Case& c = GetParam();
  LogCapture log;
  Journal j;
  World world;
  world.registerScene("Next", [](World& w) { w.createObject("Fresh"); });
  // Root / Actor, Sibling; and a refuge outside the tree, kept through scene loads.
  Object& root = world.createObject("Root");
  Object& actorObject = world.createObject("Actor", &root.transform());
  Object& sibling = world.createObject("Sibling", &root.transform());
  sibling.addComponent<Recorder>(j, "sibling");
  Object& refuge = world.createObject("Refuge");
  world.keepOnLoad(refuge);
  Outcome outcome;
  auto& actor = actorObject.addComponent<Actor>();
  actor.action = c.action;
  actor.in = c.in;
  actor.sibling = &sibling;
  actor.refuge = &refuge;
  actor.out = &outcome;
  Ref<Object> refugeRef(refuge), siblingRef(sibling), actorRef(actorObject);
  world.frame(1.0 / 60);
  j.clear();

  switch (c.when) {
    case When::Destroy: world.destroy(root); break;
    case When::Deactivate: root.setActive(false); break;
    case When::SceneLoad: world.loadScene("Next"); break;
  }
  world.frame(1.0 / 60);
  world.frame(1.0 / 60);

  ASSERT_TRUE(outcome.done);
  switch (c.action) {
    case Action::AddComponent: EXPECT_EQ(static_cast<bool>(outcome.added), c.survives); break;
    case Action::CreateChild:
    case Action::CreateRoot: EXPECT_EQ(static_cast<bool>(outcome.made), c.survives); break;
    case Action::MoveSiblingOut:
      ASSERT_EQ(static_cast<bool>(siblingRef), c.survives);
      if (c.survives) {
        EXPECT_EQ(sibling.transform().parent(), &refuge.transform());
        // It never stopped: moved before its turn, it heard no disable.
        EXPECT_TRUE(sibling.getComponent<Recorder>()->isActiveAndEnabled());
        refuge.transform().setPosition({5, 0, 0});
        EXPECT_FLOAT_EQ(sibling.transform().position().x, 5);
      }
      break;
    case Action::MoveSelfOut:
      ASSERT_EQ(static_cast<bool>(actorRef), c.survives);
      if (c.survives) {
        EXPECT_EQ(actorObject.transform().parent(), &refuge.transform());
        EXPECT_TRUE(actorObject.activeInHierarchy());
      }
      break;
    case Action::DestroyAll:
      EXPECT_FALSE(refugeRef);
      EXPECT_EQ(world.findPath("Refuge"), nullptr);
      break;
  }
  EXPECT_EQ(log.contains("is being destroyed", LogLevel::Error), c.refused);
  expectNoDanglingLinks(world);
  if (c.when == When::SceneLoad && c.action != Action::DestroyAll) {
    EXPECT_NE(world.findPath("Fresh"), nullptr);
    EXPECT_TRUE(refugeRef);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Destruction,
    ::testing::Values(
        // Adding to a dying object is refused; to a merely inactive one it is not.
        Case{"AddOnDisableWhileDestroyed", Action::AddComponent, In::Disable, When::Destroy, false, true},
        Case{"AddOnDestroy", Action::AddComponent, In::Destroy, When::Destroy, false, true},
        Case{"AddOnDisableWhileDeactivated", Action::AddComponent, In::Disable, When::Deactivate, true, false},
        Case{"AddOnDisableInASceneLoad", Action::AddComponent, In::Disable, When::SceneLoad, false, true},
        // So is a child made under it, which would outlive its freed parent and never be a root.
        Case{"ChildOnDisableWhileDestroyed", Action::CreateChild, In::Disable, When::Destroy, false, true},
        Case{"ChildOnDestroy", Action::CreateChild, In::Destroy, When::Destroy, false, true},
        Case{"ChildOnDisableWhileDeactivated", Action::CreateChild, In::Disable, When::Deactivate, true, false},
        Case{"ChildOnDestroyInASceneLoad", Action::CreateChild, In::Destroy, When::SceneLoad, false, true},
        // A root made while a scene goes goes with it, rather than carrying over into the next.
        Case{"RootOnDisableWhileDestroyed", Action::CreateRoot, In::Disable, When::Destroy, true, false},
        Case{"RootOnDisableInASceneLoad", Action::CreateRoot, In::Disable, When::SceneLoad, false, false},
        Case{"RootOnDestroyInASceneLoad", Action::CreateRoot, In::Destroy, When::SceneLoad, false, false},
        // Moved out while the disables run, a part lives on under its new parent; once the
        // destroys run, nothing moves any more.
        Case{"SiblingOutOnDisable", Action::MoveSiblingOut, In::Disable, When::Destroy, true, false},
        Case{"SiblingOutOnDestroy", Action::MoveSiblingOut, In::Destroy, When::Destroy, false, true},
        Case{"SiblingOutWhileDeactivated", Action::MoveSiblingOut, In::Disable, When::Deactivate, true, false},
        Case{"SiblingOutInASceneLoad", Action::MoveSiblingOut, In::Disable, When::SceneLoad, true, false},
        Case{"SelfOutOnDisable", Action::MoveSelfOut, In::Disable, When::Destroy, true, false},
        // Tearing everything down from inside a teardown, or a frame.
        Case{"DestroyAllOnDisable", Action::DestroyAll, In::Disable, When::Destroy, false, false},
        Case{"DestroyAllOnDestroy", Action::DestroyAll, In::Destroy, When::Destroy, false, false},
        Case{"DestroyAllWhileDeactivated", Action::DestroyAll, In::Disable, When::Deactivate, false, false},
        Case{"DestroyAllInASceneLoad", Action::DestroyAll, In::Disable, When::SceneLoad, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// onDestroy runs on inactive objects and disabled components too; onDisable only where
// onEnable ran.
TEST(Destruction, DestroyHooksReachInactivePartsAndDisableHooksOnlyEnabledOnes) {
  Journal j;
  World world;
  Object& root = world.createObject("root");
  Object& sleeping = world.createObject("sleeping", &root.transform());
  sleeping.addComponent<Recorder>(j, "sleeping");
  sleeping.setActive(false);
  auto& off = root.addComponent<Recorder>(j, "off");
  off.setEnabled(false);
  j.clear();
  world.destroy(root);
  world.frame(1.0 / 60);
  EXPECT_EQ(j, (Journal{"off:destroy", "sleeping:destroy"}));
}

// A hook that destroys the world in the middle of a frame's pass leaves the rest of the pass,
// and the frame, to run over what is left.
TEST(Destruction, DestroyAllInsideAFramePass) {
  Journal j;
  World world;
  struct Wrecker : Component {
    void onUpdate() override { world().destroyAll(); }
  };
  world.createObject("a").addComponent<Recorder>(j, "a");
  world.createObject("w").addComponent<Wrecker>();
  world.createObject("b").addComponent<Recorder>(j, "b");
  world.time().setTimeScale(0);  // no physics steps, so the journal is the frame passes
  j.clear();
  world.frame(1.0 / 60);
  EXPECT_EQ(j, (Journal{"a:start", "b:start", "a:update", "a:disable", "a:destroy", "b:disable", "b:destroy"}));
  EXPECT_TRUE(world.objects().empty());
}
