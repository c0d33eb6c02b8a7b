// The controls beside the pedals and the wheel: levers that go back to rest, the button bar's
// width, the drag area and the look rotator it turns, and the painting probe.

#include "game/input/ControlsFixture.h"

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/fields/kr_Painter.h"
#include "game/input/DragInput.h"
#include "game/input/HandlesController.h"
#include "game/input/MouseLook.h"
#include "game/input/kr_PInput.h"

#include <memory>

namespace inputtest {
namespace {

class OtherControls : public ControlsFixture {
 protected:
  // The drag value is static and outlives a test, so it is cleared at both ends; a leftover would
  // turn the look in the next test.
  OtherControls() { DragInput::inputMove = 0; }
  // The world belongs to the base fixture, and C++ destroys this class's members before the base.
  // Without the explicit destroyAll, colliders would still be in the world when physics is gone.
  ~OtherControls() override {
    DragInput::inputMove = 0;
    world.destroyAll();  // while this fixture's physics still exists
  }

  engine::Slider& lever(const std::string& name, float min, float max) {
    auto& s = panel(name, {0, 0}, {100, 400}).addComponent<engine::Slider>();
    s.minValue = min;
    s.maxValue = max;
    return s;
  }
  /// A pointer event as the platform reports it, heard by the input and the UI alike.
  void touch(engine::InputEvent::Type type, glm::vec2 at) {
    input.inject({.type = type, .finger = 1, .x = at.x, .y = at.y});
    ui.handle({.type = type, .finger = 1, .x = at.x, .y = at.y});
    // One step per event gives the components a frame to react before the next event arrives.
    step();
  }
  /// A quarter-turn of 2 x 2 ground at y = 0 whose texture its painter paints.
  kr_Painter& paintedGround() {
    engine::Object& o = world.createObject("Ground");
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    renderer.meshShape = engine::MeshShape::plane(2, 2);
    renderer.material().texture = std::make_shared<engine::Texture>(64, 64, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The collider has texture coordinates of its own: x and z from -1 to 1 map to 0 to 1, so the
    // point under the origin is the middle of the 64 x 64 texture.
    o.addComponent<engine::MeshCollider>().setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2},
                                                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return o.addComponent<kr_Painter>();
  }

  engine::PhysicsWorld physics{world};
};

TEST_F(OtherControls, ALeverLetGoGoesBackToRestAndTheDriveLeverLocksInItsTopBand) {
  HandlesController& handles = world.createObject("Handles").addComponent<HandlesController>();
  engine::Slider& race = lever("Race", 0, 4);
  engine::Slider& steer = lever("Steer", -1, 1);
  handles.RaceSlider = &race;
  handles.SteerSlider = &steer;
  struct Case {
    const char* what;
    float released;
    int steps;  // of 0.02 s, at 2 units a second
    float after;
  };
  // The return moves 2 x 0.02 = 0.04 a step, so 3.4 takes 85 steps. The top band does not ramp:
  // 3.6 is at 4 after one step, where a ramp would need ten. Exactly 3.5 belongs to neither side.
  const Case cases[] = {
      {"above 3.5: full at once", 3.6f, 1, 4},
      {"below 3.5: back to 0 in 1.7 s", 3.4f, 85, 0},
      {"at 3.5: stays", 3.5f, 20, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    handles.OnRacePointerDown();
    race.setValue(c.released);
    step(10);
    EXPECT_FLOAT_EQ(race.value(), c.released) << "held: it stays where the finger put it";
    handles.OnRacePointerUp();
    step(c.steps - 1);
    // After 84 of the 85 steps 3.4 - 3.36 = 0.04 is left, just above this bound, so a lever that
    // returned even one step too fast would fail.
    if (c.after == 0) {
      EXPECT_GT(race.value(), 0.03f) << "not there a step early";
    }
    step();
    EXPECT_NEAR(race.value(), c.after, 1e-5f);
    // More steps after arrival show that the lever rests there and neither overshoots nor starts
    // moving again.
    step(5);
    EXPECT_NEAR(race.value(), c.after, 1e-5f);
  }

  // Setting the value is not a release. The spring needs a pointer up first, after which 0.6 /
  // 0.04 = 15 steps bring the lever to rest.
  steer.setValue(-0.6f);
  step(5);
  EXPECT_FLOAT_EQ(steer.value(), -0.6f) << "never let go since the start: not free";
  handles.OnSteerPointerDown();
  handles.OnSteerPointerUp();
  step(15);
  EXPECT_NEAR(steer.value(), 0, 1e-5f);
}

TEST_F(OtherControls, TheBarGrowsBy114ForEachButtonShown) {
  HandlesController& handles = world.createObject("Handles").addComponent<HandlesController>();
  engine::RectTransform& bar = box("Bar", {0, 0}, {50, 90});
  handles.backGroud = &bar;
  for (int i = 0; i < 6; ++i) {
    engine::RectTransform& button = box("Button" + std::to_string(i), {0, 0}, {104, 80}, &bar.object());
    // All six buttons go into contents but two are inactive, so a width taken from the list's
    // length would give 694 instead of 466.
    button.object().setActive(i < 4);
    handles.contents.emplace_back(&button);
  }
  step();
  EXPECT_EQ(bar.sizeDelta, glm::vec2(466, 90)) << "10 + 4 x 114, its height kept";
  handles.contents[0]->object().setActive(false);
  // The width follows a hidden button at the next step: 10 + 3 x 114 = 352.
  step();
  EXPECT_EQ(bar.sizeDelta.x, 352);
}

TEST_F(OtherControls, ADragThatStopsKeepsTurningTheLookUntilTheFingerLifts) {
  panel("DragArea", {0, 0}, {800, 600}).addComponent<DragInput>();
  MouseLook& look = world.createObject("Turntable").addComponent<MouseLook>();
  look.axes = MouseLook::RotationAxes::MouseX;
  look.sensitivityX = 1;
  using T = engine::InputEvent::Type;
  touch(T::PointerDown, {300, 300});
  // The drag's origin is this point, 360, and not the press at 300, so the move to 410 counts as
  // 50 pixels.
  touch(T::PointerMove, {360, 300});  // the drag begins here
  EXPECT_FLOAT_EQ(DragInput::inputMove, 0);
  touch(T::PointerMove, {410, 300});
  const float move = 50 * DragInput::kDragFactor * 0.02f;
  EXPECT_FLOAT_EQ(DragInput::inputMove, move) << "the distance from where the drag began";
  const float turned = look.rotationX;
  step(3);
  EXPECT_FLOAT_EQ(DragInput::inputMove, move) << "the finger rests: the value stays";
  EXPECT_FLOAT_EQ(look.rotationX, turned + 3 * move) << "and the look goes on turning";
  // The value is the offset from the drag's origin, not the latest movement: 380 - 360 = 20 stays
  // positive although the finger has just gone left.
  touch(T::PointerMove, {380, 300});
  EXPECT_FLOAT_EQ(DragInput::inputMove, 20 * DragInput::kDragFactor * 0.02f);
  touch(T::PointerUp, {380, 300});
  EXPECT_FLOAT_EQ(DragInput::inputMove, 0);
}

TEST_F(OtherControls, TheLookWrapsItsYawAndClampsItsPitch) {
  struct Case {
    const char* what;
    MouseLook::RotationAxes axes;
    float move;
    int frames;
    float yaw, pitch;
  };
  using A = MouseLook::RotationAxes;
  // The yaw sums are 4 x 100 = 400, which wraps to 40, and 3 x -130 = -390, which wraps to -30 and
  // not to 330. The pitch would reach 75 and is held at 60.
  const Case cases[] = {
      {"yaw past 360 wraps to 40", A::MouseX, 100, 4, 40, 0},
      {"yaw below -360 keeps its sign", A::MouseX, -130, 3, -30, 0},
      {"pitch stops at 60", A::MouseY, 25, 3, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object& o = world.createObject(c.what);
    o.transform().setLocalEulerAngles({10, 20, 0});
    MouseLook& look = o.addComponent<MouseLook>();
    look.axes = c.axes;
    look.sensitivityX = look.sensitivityY = 1;
    // Written directly, with no drag area in the world, so the look adds exactly this amount per
    // step at a sensitivity of 1.
    DragInput::inputMove = c.move;
    step(c.frames);
    DragInput::inputMove = 0;
    EXPECT_FLOAT_EQ(look.rotationX, c.yaw);
    EXPECT_FLOAT_EQ(look.rotationY, c.pitch);
    // The look turns relative to the rotation the object started with: that comes first, then yaw
    // about up, then pitch about right with its sign reversed, so a positive rotationY tilts the
    // other way.
    const glm::quat expected = engine::eulerToQuat({10, 20, 0}) * engine::angleAxis(c.yaw, engine::kUp) *
                               engine::angleAxis(-c.pitch, engine::kRight);
    EXPECT_LT(engine::angle(o.transform().localRotation(), expected), 0.01f);
  }
}

TEST_F(OtherControls, TheProbePaintsTheGroundTwoBelowItAndNothingFurther) {
  kr_Painter& ground = paintedGround();
  struct Case {
    const char* what;
    float height;
    bool between;
    bool painted;
  };
  const Case cases[] = {
      {"1.5 above", 1.5f, false, true},
      {"2.5 above", 2.5f, false, false},
      {"something in between", 1.5f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object& probe = world.createObject("Probe");
    probe.transform().setPosition({0, c.height, 0});
    kr_PInput& input = probe.addComponent<kr_PInput>();
    input.painter = &ground;
    input.width = 2;
    input.color = {1, 0, 0, 1};
    engine::Object& crate = world.createObject("Crate");
    // The crate spans heights 0.5 to 1.0, between the probe at 1.5 and the ground at 0. It is made
    // in every case but active only in the last.
    crate.transform().setPosition({0, 0.75f, 0});
    crate.addComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    crate.setActive(c.between);
    step();
    ASSERT_TRUE(ground.texture);
    // The texture starts mid-grey, so a red byte of 255 can only come from the probe's red paint.
    EXPECT_EQ(ground.texture->getPixelBytes(31, 31)[0] == 255, c.painted) << "the texel under the probe";
    EXPECT_EQ(ground.texture->getPixelBytes(28, 28)[0] == 255, false) << "outside the stamped square";
    world.destroy(probe);
    world.destroy(crate);
    // The step after the destroy calls lets the old probe and crate go before the next case places
    // its own.
    step();
    ground.setEnabled(false);  // puts the start-up pixels back for the next case
    ground.setEnabled(true);
  }
}

}  // namespace
}  // namespace inputtest
