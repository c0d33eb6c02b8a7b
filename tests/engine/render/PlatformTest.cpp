/*
 * Checks how platform events become engine input, and how the two platforms behave at their edges.
 * The translator tests build SDL events by hand and need neither a window nor a device. One
 * translator lives through each test and remembers the pressed mouse and the fingers that are
 * down, so later events are read in the light of earlier ones. The remaining tests make SDL window
 * creation fail on purpose and drive the headless platform's clock and event queue directly.
 */
#include "support/ForeignLeaks.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/SdlPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

using Type = InputEvent::Type;

// Coordinates are in window points, not pixels. A which of SDL_TOUCH_MOUSEID marks an event that
// SDL made up from a touch.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Unlike mouse events, SDL gives touch positions as fractions of the window, from 0 to 1.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event simple(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

class TranslatorTest : public testing::Test {
 protected:
  // A window of 640x360 points drawn at twice the density.
  void SetUp() override { t.setSizes(640, 360, 1280, 720); }

  // The output list is new for each call but the translator is not: a finger left down in one call
  // still holds its number in the next.
  std::vector<InputEvent> feed(std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) t.translate(e, out);
    return out;
  }

  SdlEventTranslator t;
};

TEST_F(TranslatorTest, TheMouseIsFingerZeroInPixels) {
  auto out = feed({mouseMove(10, 10), mouseButton(true, 100, 50), mouseMove(110, 60), mouseButton(false, 120, 70),
                   mouseMove(130, 80)});
  ASSERT_EQ(out.size(), 3u) << "the mouse moves a finger only while pressed";
  EXPECT_EQ(out[0].type, Type::PointerDown);
  EXPECT_EQ(out[1].type, Type::PointerMove);
  EXPECT_EQ(out[2].type, Type::PointerUp);
  for (const InputEvent& e : out) EXPECT_EQ(e.finger, 0);
  // Points are scaled by 1280 / 640 = 2, so the press at (100, 50) arrives at (200, 100) and the
  // release at x = 120 arrives at 240.
  EXPECT_FLOAT_EQ(out[0].x, 200);
  EXPECT_FLOAT_EQ(out[0].y, 100);
  EXPECT_FLOAT_EQ(out[2].x, 240);

  // Only the left button acts as a finger, so a right click gives neither a press nor a release.
  EXPECT_TRUE(feed({mouseButton(true, 1, 1, 0, SDL_BUTTON_RIGHT), mouseButton(false, 1, 1, 0, SDL_BUTTON_RIGHT)}).empty());
}

TEST_F(TranslatorTest, TouchesTakeTheLowestFreeFingerFromOne) {
  auto out = feed({finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 502, 0.1f, 0.1f),
                   finger(SDL_FINGERMOTION, 501, 0.75f, 0.5f), finger(SDL_FINGERUP, 501, 0.75f, 0.5f),
                   finger(SDL_FINGERDOWN, 503, 0.2f, 0.2f), finger(SDL_FINGERDOWN, 504, 0.3f, 0.3f)});
  ASSERT_EQ(out.size(), 6u);
  struct Expect {
    Type type;
    int finger;
  };
  // Touch 501 takes finger 1 and 502 takes 2. Releasing 501 frees 1, which goes to 503, and 504
  // then gets 3 because 1 and 2 are both held.
  const Expect expected[] = {{Type::PointerDown, 1}, {Type::PointerDown, 2}, {Type::PointerMove, 1},
                             {Type::PointerUp, 1},   {Type::PointerDown, 1}, {Type::PointerDown, 3}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].type, expected[i].type) << i;
    EXPECT_EQ(out[i].finger, expected[i].finger) << i;
  }
  // Fractions are scaled by the pixel size: 0.5 * 1280 = 640, 0.25 * 720 = 180 and 0.75 * 1280 =
  // 960.
  EXPECT_FLOAT_EQ(out[0].x, 640);
  EXPECT_FLOAT_EQ(out[0].y, 180);
  EXPECT_FLOAT_EQ(out[2].x, 960);

  // The same finger id on another touch device is another finger.
  out = feed({finger(SDL_FINGERDOWN, 502, 0, 0, 2)});
  ASSERT_EQ(out.size(), 1u);
  // Fingers 1 to 3 are still down from the first feed. Matching by id alone would confuse this
  // touch with the earlier 502, which holds finger 2.
  EXPECT_EQ(out[0].finger, 4);
  // Motion or release of a finger never seen down is ignored.
  EXPECT_TRUE(feed({finger(SDL_FINGERMOTION, 999, 0, 0), finger(SDL_FINGERUP, 999, 0, 0)}).empty());
}

// SDL can mirror touches as mouse events and the mouse as touches. Passing both on would report a
// single press as two fingers.
TEST_F(TranslatorTest, SdlSynthesisedDuplicatesAreDropped) {
  auto out = feed({mouseButton(true, 5, 5, SDL_TOUCH_MOUSEID), mouseMove(6, 6, SDL_TOUCH_MOUSEID),
                   mouseButton(false, 6, 6, SDL_TOUCH_MOUSEID), finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
                   finger(SDL_FINGERUP, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
  EXPECT_TRUE(out.empty());
}

TEST_F(TranslatorTest, KeysAndLifecycle) {
  struct Case {
    SDL_Event event;
    std::optional<InputEvent> expected;
  };
  // An empty expectation means the event must produce nothing at all. Several SDL keys may share
  // one engine key: Android's back button reads as Escape and the keypad's Enter as Return.
  const Case cases[] = {
      {key(true, SDLK_w), InputEvent{.type = Type::KeyDown, .key = Key::W}},
      {key(false, SDLK_w), InputEvent{.type = Type::KeyUp, .key = Key::W}},
      {key(true, SDLK_w, true), std::nullopt},  // auto-repeat is not a new press
      {key(true, SDLK_7), InputEvent{.type = Type::KeyDown, .key = Key::Num7}},
      {key(true, SDLK_F12), InputEvent{.type = Type::KeyDown, .key = Key::F12}},
      {key(true, SDLK_LEFT), InputEvent{.type = Type::KeyDown, .key = Key::Left}},
      {key(true, SDLK_AC_BACK), InputEvent{.type = Type::KeyDown, .key = Key::Escape}},
      {key(true, SDLK_KP_ENTER), InputEvent{.type = Type::KeyDown, .key = Key::Return}},
      {key(true, SDLK_CAPSLOCK), std::nullopt},
      {simple(SDL_QUIT), InputEvent{.type = Type::Quit}},
      {simple(SDL_APP_WILLENTERBACKGROUND), InputEvent{.type = Type::Background}},
      {window(SDL_WINDOWEVENT_FOCUS_LOST), std::nullopt},  // losing focus is not going to the background
      {window(SDL_WINDOWEVENT_MINIMIZED), std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> out;
    t.translate(c.event, out);
    if (!c.expected) {
      EXPECT_TRUE(out.empty()) << "event type " << c.event.type;
      continue;
    }
    ASSERT_EQ(out.size(), 1u) << "event type " << c.event.type;
    EXPECT_EQ(out[0].type, c.expected->type);
    EXPECT_EQ(out[0].key, c.expected->key);
  }
}

// A release that happens outside the window may never be delivered, which would leave the finger
// down for good. The translator therefore lifts it when focus goes, and the real release that
// follows adds nothing, hence two events and not three.
TEST_F(TranslatorTest, LosingFocusLiftsAHeldMouse) {
  auto out = feed({mouseButton(true, 10, 10), window(SDL_WINDOWEVENT_FOCUS_LOST), mouseButton(false, 10, 10)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].type, Type::PointerUp);
  EXPECT_EQ(out[1].finger, 0);
}

SDL_Event padAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// SDL axes run from -32768 to 32767 with up negative on sticks. Dividing by 32767 gives about
// -1.00003 at the far left, which is clamped to -1; a vertical -32767 is flipped to +1, and 16384
// becomes about 0.5.
TEST_F(TranslatorTest, GamepadAxesAreNormalisedWithUpPositiveAndRestWhenThePadGoes) {
  SDL_Event removed = simple(SDL_CONTROLLERDEVICEREMOVED);
  auto out = feed({padAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767),
                   padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384), padAxis(SDL_CONTROLLER_AXIS_INVALID, 5), removed});
  // Three axis events, nothing for the invalid axis, then one event per axis when the pad is
  // removed. Without those zeros a stick held at that moment would stay pushed.
  ASSERT_EQ(out.size(), 3u + static_cast<std::size_t>(GamepadAxis::Count));
  EXPECT_EQ(out[0].type, Type::GamepadAxis);
  EXPECT_EQ(out[0].pad, GamepadAxis::LeftX);
  EXPECT_FLOAT_EQ(out[0].value, -1) << "the stick's extra negative step is clamped";
  EXPECT_EQ(out[1].pad, GamepadAxis::LeftY);
  EXPECT_FLOAT_EQ(out[1].value, 1) << "stick pushed up reads +1";
  EXPECT_EQ(out[2].pad, GamepadAxis::TriggerRight);
  EXPECT_NEAR(out[2].value, 0.5f, 1e-4f);
  for (std::size_t i = 3; i < out.size(); ++i) {
    EXPECT_EQ(out[i].type, Type::GamepadAxis);
    EXPECT_EQ(out[i].value, 0);
  }
}

// Without a display the window cannot open; the caller gets a sentence to show, not a crash.
TEST(SdlPlatform, NoDisplayIsAClearError) {
  test::ForeignLeaksIgnored leaks;
  struct Env {
    const char* name;
    std::optional<std::string> old;
  };
  Env saved[] = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"SDL_VIDEODRIVER", {}}};
  for (Env& e : saved) {
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // setenv changes the variable. An empty optional records that the variable was not set.
    if (const char* v = std::getenv(e.name)) e.old = v;
  }
  setenv("DISPLAY", ":65000", 1);  // nothing listens there
  unsetenv("WAYLAND_DISPLAY");
  // Naming the driver keeps SDL from trying others that might succeed without an X display.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  std::unique_ptr<SdlPlatform> p = SdlPlatform::create({}, error);
  // The environment belongs to the whole process, so it is put back right after the attempt,
  // before anything is checked. Variables that were unset are removed again, not set to an empty
  // text.
  for (const Env& e : saved) {
    if (e.old) {
      setenv(e.name, e.old->c_str(), 1);
    } else {
      unsetenv(e.name);
    }
  }
  EXPECT_FALSE(p);
  EXPECT_NE(error.find("no display available"), std::string::npos) << error;
}

TEST(HeadlessPlatform, ClockEventsAndUrlsAreTheCallers) {
  HeadlessPlatform p(800, 600);
  EXPECT_FALSE(p.hasWindow());
  EXPECT_EQ(p.width(), 800);
  EXPECT_EQ(p.seconds(), 0);
  p.advance(1.0 / 60);
  p.advance(1.0 / 60);
  // A negative step is ignored, so the clock cannot run backwards and stays at 2/60.
  p.advance(-5);
  EXPECT_DOUBLE_EQ(p.seconds(), 2.0 / 60);

  std::vector<InputEvent> events;
  p.pollEvents(events);
  EXPECT_TRUE(events.empty());
  p.inject({.type = Type::PointerDown, .finger = 1, .x = 5, .y = 6});
  p.inject({.type = Type::KeyDown, .key = Key::Space});
  // Resizing changes the reported size and also queues an event, which comes after the two
  // injected before it.
  p.resize(1024, 768);
  p.pollEvents(events);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].finger, 1);
  EXPECT_EQ(events[1].key, Key::Space);
  EXPECT_EQ(events[2].type, Type::Resize);
  EXPECT_EQ(events[2].width, 1024);
  EXPECT_EQ(p.height(), 768);
  // Emptied by hand, so anything found after the second poll must have come from that poll.
  events.clear();
  p.pollEvents(events);
  EXPECT_TRUE(events.empty()) << "events are handed over once";

  p.openUrl("https://example.org/privacy");
  ASSERT_EQ(p.openedUrls().size(), 1u);
  EXPECT_EQ(p.openedUrls()[0], "https://example.org/privacy");
}

}  // namespace
}  // namespace engine
