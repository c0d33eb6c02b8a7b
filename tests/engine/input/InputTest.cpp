/*
 * Drives the input system frame by frame and checks what a game would read from it: key edges,
 * ramped axes, gamepad values, pointers and application events. Events come either from a scripted
 * platform's queue or from inject(), and take effect when the World runs its next frame. State
 * such as held keys and pad positions lasts until another event changes it, so the steps inside a
 * test build on one another. Axis holds differ: they apply and end at once, without a frame.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using Type = InputEvent::Type;

namespace {

// A platform that hands over whatever the test queued.
class ScriptedPlatform final : public Platform {
 public:
  bool hasWindow() const override { return false; }
  int width() const override { return 800; }
  int height() const override { return 600; }
  // Appends to whatever `out` already holds, and empties the queue so that an event is delivered
  // in one frame and not again in the next.
  void pollEvents(std::vector<InputEvent>& out) override {
    out.insert(out.end(), queue.begin(), queue.end());
    queue.clear();
  }
  void present() override {}
  double seconds() const override { return 0; }
  void openUrl(const std::string&) override {}
  std::vector<InputEvent> queue;
};

InputEvent keyDown(Key k) { return {.type = Type::KeyDown, .key = k}; }
InputEvent keyUp(Key k) { return {.type = Type::KeyUp, .key = k}; }
InputEvent pointer(Type t, int finger, float x, float y) { return {.type = t, .finger = finger, .x = x, .y = y}; }

struct InputTest : ::testing::Test {
  // Declaration order matters: Input is built from the world and the platform's address, so it
  // comes last and is destroyed first.
  World world;
  ScriptedPlatform platform;
  Input input{world, &platform};
  void frame(int n = 1) { world.runFrames(n); }
};

TEST_F(InputTest, KeysAreHeldPressedAndReleasedByFrame) {
  input.inject(keyDown(Key::W));
  frame();
  EXPECT_TRUE(input.key(Key::W));
  EXPECT_TRUE(input.keyDown(Key::W));
  EXPECT_TRUE(input.anyKeyDown());
  frame();
  EXPECT_TRUE(input.key(Key::W));
  // The pressed flag marks the frame of the change, while key() stays true until the key goes up.
  EXPECT_FALSE(input.keyDown(Key::W));
  input.inject(keyUp(Key::W));
  frame();
  EXPECT_FALSE(input.key(Key::W));
  EXPECT_TRUE(input.keyUp(Key::W));
  frame();
  EXPECT_FALSE(input.keyUp(Key::W));
  // Down and up within one frame: both seen, not held.
  input.inject(keyDown(Key::Space));
  input.inject(keyUp(Key::Space));
  frame();
  EXPECT_TRUE(input.keyDown(Key::Space));
  EXPECT_TRUE(input.keyUp(Key::Space));
  EXPECT_FALSE(input.key(Key::Space));
}

TEST_F(InputTest, KeyAxesRampUpFallBackAndSnapThroughZero) {
  // 1/60 s frames at 3 units per second: 0.05 a frame.
  input.inject(keyDown(Key::D));
  frame();
  EXPECT_NEAR(input.axis("Horizontal1"), 0.05f, 1e-5f);
  EXPECT_NEAR(input.axis("Horizontal"), 0.05f, 1e-5f);
  // With the first frame this makes 20 steps of 0.05, just enough to reach 1. The five frames
  // after that show the ramp stops there.
  frame(19);
  EXPECT_FLOAT_EQ(input.axis("Horizontal1"), 1);
  frame(5);
  EXPECT_FLOAT_EQ(input.axis("Horizontal1"), 1);
  // The opposite key takes over: through zero at once, then down the ramp.
  input.inject(keyUp(Key::D));
  input.inject(keyDown(Key::Left));
  frame();
  // Starting from 1, a plain ramp would give 0.95. The value drops to 0 first and then takes one
  // step of 0.05 the other way.
  EXPECT_NEAR(input.axis("Horizontal1"), -0.05f, 1e-5f);
  input.inject(keyUp(Key::Left));
  frame(10);
  EXPECT_FLOAT_EQ(input.axis("Horizontal1"), 0);
  // W drives Vertical, Space jumps at once.
  input.inject(keyDown(Key::Up));
  input.inject(keyDown(Key::Space));
  frame(10);
  EXPECT_NEAR(input.axis("Vertical1"), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(input.axis("Jump"), 1);
  EXPECT_EQ(input.axis("No such axis"), 0);
}

TEST_F(InputTest, AxesKeepMovingWhileTheGameIsPaused) {
  // A time scale of 0 stops game time, so the ramp has to run on unscaled time: ten frames of 0.05
  // still reach -0.5.
  world.time().setTimeScale(0);
  input.inject(keyDown(Key::S));
  frame(10);
  EXPECT_NEAR(input.axis("Vertical"), -0.5f, 1e-4f);
}

TEST_F(InputTest, AHeldAxisWinsOverTheKeysUntilReleased) {
  input.holdAxis("Vertical1", -0.7f);
  // A hold accepts a name that no axis has, and a value outside -1..1 is not clamped.
  input.holdAxis("Made Up", 2);
  input.inject(keyDown(Key::W));
  frame(30);
  EXPECT_FLOAT_EQ(input.axis("Vertical1"), -0.7f);
  EXPECT_FLOAT_EQ(input.axis("Made Up"), 2);
  input.releaseAxis("Vertical1");
  EXPECT_FLOAT_EQ(input.axis("Vertical1"), 1);  // the keys' ramp went on underneath
  LogCapture log;
  // NaN is refused with a warning; once stored, it would spread through whatever arithmetic used
  // the axis.
  input.holdAxis("Jump", NAN);
  EXPECT_TRUE(log.contains("cannot be held", LogLevel::Warning));
}

TEST_F(InputTest, AGamepadFeedsTheDrivingAxesDirectlyPastItsDeadZone) {
  auto pad = [](GamepadAxis a, float v) { return InputEvent{.type = Type::GamepadAxis, .pad = a, .value = v}; };
  input.inject(keyDown(Key::A));
  // Longer than the 20 frames a full ramp takes, so the keys alone stand at -1 before the pad
  // joins in.
  frame(30);
  EXPECT_EQ(input.keyDirection("Horizontal"), -1);
  EXPECT_FALSE(input.directValue("Horizontal")) << "keys only ramp";

  // Inside the dead zone the pad does not count; past it, it wins over the keys and is stretched
  // back to the full range.
  input.inject(pad(GamepadAxis::LeftX, 0.15f));
  frame();
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1);
  input.inject(pad(GamepadAxis::LeftX, 0.6f));
  frame();
  // With a dead zone of 0.2 the rest is stretched to the full range: (0.6 - 0.2) / (1 - 0.2) =
  // 0.5. The earlier 0.15 falls inside it.
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(*input.directValue("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(input.axis("Horizontal1"), -1) << "the touch-orbit axis is keys only";

  // Vertical is the right trigger minus the left one.
  input.inject(pad(GamepadAxis::TriggerRight, 1));
  input.inject(pad(GamepadAxis::TriggerLeft, 0.55f));
  frame();
  // Each trigger has its own dead zone, and the numbers fit 0.1: (0.55 - 0.1) / 0.9 = 0.5, so 1 -
  // 0.5 = 0.5. A right trigger at 0.05 then counts as 0, which leaves -0.5.
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.5f);
  input.inject(pad(GamepadAxis::TriggerRight, 0.05f));
  frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), -0.5f);

  // An automation hold wins over the pad.
  input.holdAxis("Vertical", 0.25f);
  EXPECT_FLOAT_EQ(*input.directValue("Vertical"), 0.25f);
  input.releaseAxis("Vertical");
  // A pad axis keeps its last value until another event arrives, so letting go has to be sent as
  // an explicit 0.
  input.inject(pad(GamepadAxis::TriggerLeft, 0));
  input.inject(pad(GamepadAxis::LeftX, 0));
  frame();
  EXPECT_FALSE(input.directValue("Vertical"));
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1) << "the keys speak again";
  // A has been down since the start of the test, so now both directions are pressed.
  input.inject(keyDown(Key::D));
  frame();
  EXPECT_EQ(input.keyDirection("Horizontal"), 0) << "both ways at once push nowhere";
  EXPECT_EQ(input.keyDirection("No such axis"), 0);
}

TEST_F(InputTest, PointersGoDownMoveAndUpWithTheirPhases) {
  input.inject(pointer(Type::PointerDown, 0, 100, 200));
  input.inject(pointer(Type::PointerDown, 1, 500, 500));
  frame();
  ASSERT_EQ(input.pointers().size(), 2u);
  EXPECT_EQ(input.pointer(0)->phase(), PointerPhase::Down);
  EXPECT_EQ(input.pointer(1)->position, glm::vec2(500, 500));

  input.inject(pointer(Type::PointerMove, 0, 110, 180));
  input.inject(pointer(Type::PointerMove, 0, 120, 170));
  frame();
  const Pointer* mouse = input.pointer(0);
  EXPECT_EQ(mouse->phase(), PointerPhase::Held);
  EXPECT_EQ(mouse->position, glm::vec2(120, 170));
  // The two moves of this frame add up: the delta runs from last frame's (100, 200) to (120, 170),
  // while `start` keeps the place of the press.
  EXPECT_EQ(mouse->delta, glm::vec2(20, -30));
  EXPECT_EQ(mouse->start, glm::vec2(100, 200));
  // Moving the mouse up 30 pixels is Mouse Y +3; it lasts one frame.
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 3);
  // The raw list keeps both moves, although the pointer itself shows just their sum.
  EXPECT_EQ(input.framePointerEvents().size(), 2u);
  frame();
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 0);
  EXPECT_EQ(input.pointer(0)->delta, glm::vec2(0));

  input.inject(pointer(Type::PointerUp, 1, 500, 500));
  frame();
  // A lifted pointer stays listed for the frame of its release, so the phase Up can be seen. One
  // frame later it is gone and the lookup gives null.
  EXPECT_EQ(input.pointer(1)->phase(), PointerPhase::Up);
  frame();
  EXPECT_EQ(input.pointer(1), nullptr);
  EXPECT_EQ(input.pointers().size(), 1u);

  // A tap inside one frame is seen going down and up; a move of a finger that is not down is
  // dropped.
  input.inject(pointer(Type::PointerMove, 4, 1, 1));
  input.inject(pointer(Type::PointerDown, 3, 50, 50));
  input.inject(pointer(Type::PointerUp, 3, 50, 50));
  frame();
  ASSERT_NE(input.pointer(3), nullptr);
  EXPECT_TRUE(input.pointer(3)->pressed);
  EXPECT_TRUE(input.pointer(3)->released);
  EXPECT_EQ(input.pointer(4), nullptr);
  // The down and the up of finger 3; the dropped move of finger 4 is not listed either.
  EXPECT_EQ(input.framePointerEvents().size(), 2u);
}

TEST_F(InputTest, ReadsThePlatformThenInjectedEventsAndKeepsAppEventsForTheApp) {
  int quits = 0, backgrounds = 0;
  input.quitHook().join([&] { ++quits; });
  input.backgroundHook().join([&] { ++backgrounds; });
  EXPECT_EQ(input.screenWidth(), 800);

  platform.queue.push_back(keyDown(Key::Escape));
  platform.queue.push_back({.type = Type::Background});
  platform.queue.push_back({.type = Type::Resize, .width = 1024, .height = 768});
  // Injected after the platform's: its up comes last and wins.
  input.inject(keyUp(Key::Escape));
  frame();
  EXPECT_TRUE(input.backPressed());
  EXPECT_FALSE(input.key(Key::Escape));
  EXPECT_TRUE(input.wentToBackground());
  EXPECT_EQ(backgrounds, 1);
  // The size comes from the Resize event: the platform's own height() still says 600.
  EXPECT_EQ(input.screenHeight(), 768);
  frame();
  EXPECT_FALSE(input.wentToBackground());
  EXPECT_FALSE(input.quitRequested());
  platform.queue.push_back({.type = Type::Quit});
  frame();
  EXPECT_TRUE(input.quitRequested());
  EXPECT_EQ(quits, 1);
}

TEST(InputHeadless, WorksWithoutAPlatform) {
  World world;
  Input input(world);
  // Constructing an Input is enough for the world to find it as a subsystem; no separate
  // registration is needed.
  EXPECT_EQ(world.subsystem<Input>(), &input);
  input.inject(keyDown(Key::A));
  world.runFrames(60);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1);
}

}  // namespace
