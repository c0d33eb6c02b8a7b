/*
 * Feeds made-up finger events to the UI and checks which callbacks run, in what order and on which
 * object. Handlers set up by recordingTrigger and recordingButton append a line to a Journal for
 * each event they hear. The pointer calls on ui only queue events; frame() delivers them, so the
 * journal is checked after a frame. Handlers hold the journal by reference, so it has to outlive
 * the last frame of its test, and tests with several rounds clear it between them to keep the
 * exact comparisons valid.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using enginetest::UiFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Journal = std::vector<std::string>;

/// An event trigger that writes every kind of event it hears, with the finger and position.
EventTrigger& recordingTrigger(Object& o, Journal& j, const std::string& name, bool markUsed = false) {
  auto& trigger = o.addComponent<EventTrigger>();
  for (PointerEventType type : {PointerEventType::Down, PointerEventType::BeginDrag, PointerEventType::Drag,
                                PointerEventType::EndDrag, PointerEventType::Up, PointerEventType::Click}) {
    // The name, type and flag are captured by copy because they are gone once this function
    // returns, long before an event arrives. Only the journal is captured by reference.
    trigger.add(type).join(o, [&j, name, type, markUsed](PointerEvent& e) {
      j.push_back(fmt::format("{} {} f{} ({},{})", name, pointerEventName(type), e.finger, e.position.x, e.position.y));
      if (markUsed) e.use();
    });
  }
  return trigger;
}

// Logs press, release and click as separate lines, so a test can tell a press that merely ended
// from one that counted as a click. Each callback keeps its own copy of the name, since callers
// pass literals that become temporaries.
Button& recordingButton(Object& o, Journal& j, const std::string& name) {
  auto& b = o.addComponent<Button>();
  b.onPress.join(o, [&j, name] { j.push_back(name + " press"); });
  b.onRelease.join(o, [&j, name] { j.push_back(name + " release"); });
  b.onClick.join(o, [&j, name] { j.push_back(name + " click"); });
  return b;
}

}  // namespace

TEST_F(UiFixture, EventsComeInOrderDownDragsUpThenClick) {
  Journal j;
  recordingTrigger(panel("Pad", {100, 100}, {400, 400}), j, "pad");

  ui.pointerDown(0, 200, 200);
  ui.pointerMove(0, 205, 200);  // under the 10 px threshold: no drag yet
  frame();
  EXPECT_THAT(j, ElementsAre("pad pointer down f0 (200,200)"));
  j.clear();

  // This move ends 30 px from the press, past the threshold, so it yields both a begin drag and a
  // first drag at the same position. The next move adds only a drag. The finger is lifted inside
  // the pad, and a pad that handles its own drag still gets its click, after the up.
  ui.pointerMove(0, 230, 200);
  ui.pointerMove(0, 260, 210);
  ui.pointerUp(0, 260, 210);
  frame();
  EXPECT_THAT(j, ElementsAre("pad begin drag f0 (230,200)", "pad drag f0 (230,200)", "pad drag f0 (260,210)",
                             "pad end drag f0 (260,210)", "pad pointer up f0 (260,210)", "pad click f0 (260,210)"));
}

TEST_F(UiFixture, DragEventsCarryDeltaAndPressPosition) {
  std::vector<PointerEvent> drags;
  Object& pad = panel("Pad", {0, 0}, {500, 500});
  // Stores a copy of each event, so the fields can be checked after delivery is over.
  pad.addComponent<EventTrigger>().add(PointerEventType::Drag).join(pad, [&](PointerEvent& e) { drags.push_back(e); });
  ui.pointerDown(3, 100, 100);
  ui.pointerMove(3, 120, 100);
  ui.pointerMove(3, 125, 90);
  frame();
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_EQ(drags[1].finger, 3);
  // The delta counts from the previous move, not from the press: (125,90) - (120,100) = (5,-10).
  // The press position stays at (100,100) throughout.
  EXPECT_EQ(drags[1].delta, glm::vec2(5, -10));
  EXPECT_EQ(drags[1].pressPosition, glm::vec2(100, 100));
  EXPECT_TRUE(drags[1].dragging);
}

TEST_F(UiFixture, ReleasedElsewhereGivesUpButNoClick) {
  Journal j;
  recordingButton(panel("Ok", {100, 100}, {100, 50}), j, "ok");
  panel("Elsewhere", {600, 600}, {100, 100});

  ui.pointerDown(0, 150, 120);
  // The finger ends over the other panel, yet the release still goes to the button that was
  // pressed; only the click depends on where the finger lets go.
  ui.pointerMove(0, 650, 650);
  ui.pointerUp(0, 650, 650);
  frame();
  EXPECT_THAT(j, ElementsAre("ok press", "ok release"));

  // Coming back over the button before letting go still clicks.
  j.clear();
  ui.pointerDown(0, 150, 120);
  ui.pointerMove(0, 650, 650);
  ui.pointerUp(0, 160, 130);
  frame();
  EXPECT_THAT(j, ElementsAre("ok press", "ok release", "ok click"));
}

TEST_F(UiFixture, ASloppyTapStillClicksButADragTakenByAnAncestorDoesNot) {
  Journal j;
  Object& list = panel("List", {0, 0}, {600, 600});
  Object& row = panel("Row", {0, 0}, {600, 100}, &list);
  recordingButton(row, j, "row");

  // Nothing takes drags: a finger that wanders 15 px on the button still clicks it.
  ui.pointerDown(0, 100, 50);
  // No move is queued here: the up itself carries the new position. It is 15 px from the press,
  // beyond the drag threshold, so the click survives only because no handler wants the drag.
  ui.pointerUp(0, 115, 50);
  frame();
  EXPECT_THAT(j, ElementsAre("row press", "row release", "row click"));

  // Now the list scrolls on drag: dragging from the row scrolls and must not click the row.
  j.clear();
  auto& scroll = list.addComponent<EventTrigger>();
  // Marking the begin drag used is what claims the finger for the list, and with that the row
  // loses its click.
  scroll.add(PointerEventType::BeginDrag).join(list, [&](PointerEvent& e) {
    j.push_back("list begin drag");
    e.use();
  });
  ui.pointerDown(0, 100, 50);
  // At y = 80 the finger is still over the 100 px high row, so leaving the button cannot be what
  // prevents the click. The single up event also has to raise the begin drag before the release.
  ui.pointerUp(0, 100, 80);
  frame();
  EXPECT_THAT(j, ElementsAre("row press", "list begin drag", "row release"));
}

TEST_F(UiFixture, TwoFingersWorkTwoControlsAtOnce) {
  Journal j;
  Button& pedal = recordingButton(panel("Pedal", {1600, 700}, {200, 300}), j, "pedal");
  // The wheel marks its events used and so takes its own drag. It still gets a click at the end,
  // unlike a button whose drag went to an ancestor.
  recordingTrigger(panel("Wheel", {100, 600}, {400, 400}), j, "wheel", true);

  ui.pointerDown(1, 1700, 800);  // hold the pedal
  ui.pointerDown(2, 300, 800);   // grab the wheel
  ui.pointerMove(2, 400, 800);
  frame();
  // State is read after a frame because the queued press has no effect before it. The finger
  // number keeps the two presses apart, so finger 2 moving or lifting must leave the pedal
  // pressed.
  EXPECT_EQ(pedal.state(), Selectable::State::Pressed);
  ui.pointerUp(2, 400, 800);  // let the wheel go while the pedal stays down
  frame();
  EXPECT_EQ(pedal.state(), Selectable::State::Pressed);
  EXPECT_TRUE(ui.fingerDown(1));
  ui.pointerUp(1, 1700, 800);
  frame();
  EXPECT_EQ(pedal.state(), Selectable::State::Normal);
  EXPECT_THAT(j, ElementsAre("pedal press", "wheel pointer down f2 (300,800)", "wheel begin drag f2 (400,800)",
                             "wheel drag f2 (400,800)", "wheel end drag f2 (400,800)", "wheel pointer up f2 (400,800)",
                             "wheel click f2 (400,800)", "pedal release", "pedal click"));
}

TEST_F(UiFixture, NonInteractableButtonsIgnorePressesAndBlockWhatIsBehind) {
  Journal j;
  Object& back = panel("Back", {0, 0}, {1000, 1000});
  recordingTrigger(back, j, "back");
  Object& buy = panel("Buy", {100, 100}, {200, 100});
  Button& b = recordingButton(buy, j, "buy");
  b.interactable = false;
  // The point lies inside both panels. An empty journal therefore shows two things: the disabled
  // button did not react, and it did not let the tap through to the trigger behind it.
  tap({150, 150});
  EXPECT_THAT(j, IsEmpty());
  EXPECT_EQ(b.state(), Selectable::State::Disabled);

  // The capture has to exist before the press so that it sees the warning. Pressing by object
  // reports the refusal in three ways: the return value, the error text and the log.
  LogCapture log;
  std::string error;
  EXPECT_FALSE(ui.press(buy, &error));
  EXPECT_THAT(error, ::testing::HasSubstr("not interactable"));
  EXPECT_TRUE(log.contains("cannot press 'Canvas/Buy'", LogLevel::Warning));
  EXPECT_THAT(j, IsEmpty());

  b.interactable = true;
  tap({150, 150});
  EXPECT_THAT(j, ElementsAre("buy press", "buy release", "buy click"));
}

TEST_F(UiFixture, TheTopMostElementWins) {
  Journal j;
  Object& parent = panel("Parent", {0, 0}, {500, 500});
  recordingButton(parent, j, "parent");
  recordingButton(panel("First", {0, 0}, {300, 300}, &parent), j, "first");
  recordingButton(panel("Second", {200, 200}, {300, 300}, &parent), j, "second");
  Object& top = world.createObject("Top");
  top.addComponent<Canvas>().sortOrder = 5;
  Object& overlay = panel("Overlay", {400, 400}, {100, 100}, &top);
  recordingButton(overlay, j, "overlay");

  const struct {
    glm::vec2 at;
    const char* expected;
  } cases[] = {
      {{100, 100}, "first"},    // only the first child there
      {{250, 250}, "second"},   // both children: the later sibling is on top
      {{450, 100}, "parent"},   // only the parent
      {{450, 450}, "overlay"},  // a canvas of a higher sort order, created later but in front of all
  };
  for (const auto& c : cases) {
    j.clear();
    tap(c.at);
    // Stops the test before back() is called on an empty vector. Only the last line is compared,
    // since a completed tap ends with the click of the element that won.
    ASSERT_FALSE(j.empty()) << c.expected;
    EXPECT_EQ(j.back(), std::string(c.expected) + " click");
  }

  // Not a raycast target, or inactive: the finger goes through to what is beneath.
  top.getComponent<Canvas>()->sortOrder = -1;
  // With the overlay's canvas now behind, (450,450) falls to Second, which spans 200 to 500 on
  // both axes.
  j.clear();
  tap({450, 450});
  EXPECT_EQ(j.back(), "second click") << "a lower sort order goes behind";
  // The canvas goes back in front first, so that switching off raycastTarget is the only reason
  // the overlay is passed over.
  top.getComponent<Canvas>()->sortOrder = 5;
  overlay.getComponent<Image>()->raycastTarget = false;
  j.clear();
  tap({450, 450});
  EXPECT_EQ(j.back(), "second click");
  // With Second inactive, (250,250) is left to First, which spans 0 to 300, and not to the parent
  // beneath both.
  world.findPath("Canvas/Parent/Second")->setActive(false);
  j.clear();
  tap({250, 250});
  EXPECT_EQ(j.back(), "first click");
}

TEST_F(UiFixture, EventsClimbToTheNearestHandlerAndStopWhenUsed) {
  Journal j;
  Object& outer = panel("Outer", {0, 0}, {800, 800});
  recordingTrigger(outer, j, "outer");
  Object& inner = panel("Inner", {100, 100}, {400, 400}, &outer);
  EventTrigger& innerTrigger = recordingTrigger(inner, j, "inner", true);

  // The inner trigger marks its events used: the outer one hears none of them.
  tap({200, 200});
  EXPECT_THAT(j, ElementsAre("inner pointer down f0 (200,200)", "inner pointer up f0 (200,200)",
                             "inner click f0 (200,200)"));

  // An inner trigger that takes only drags passes the other kinds on to the outer one.
  j.clear();
  // Empties the existing trigger instead of adding another, so from here on the inner object
  // handles only what is joined below.
  innerTrigger.entries.clear();
  innerTrigger.add(PointerEventType::Drag).join(inner, [&](PointerEvent& e) {
    j.push_back("inner drag");
    e.use();
  });
  ui.pointerDown(0, 200, 200);
  ui.pointerMove(0, 250, 200);
  ui.pointerUp(0, 250, 200);
  frame();
  // Each kind of event climbs on its own: the outer trigger hears the begin and end of the drag,
  // but not the drag itself, which the inner one used up.
  EXPECT_THAT(j, ElementsAre("outer pointer down f0 (200,200)", "outer begin drag f0 (250,200)", "inner drag",
                             "outer end drag f0 (250,200)", "outer pointer up f0 (250,200)",
                             "outer click f0 (250,200)"));

  // A handler that does not mark the event used lets the ancestors hear it too.
  j.clear();
  innerTrigger.entries.clear();
  innerTrigger.add(PointerEventType::Down).join(inner, [&](PointerEvent&) { j.push_back("inner down, not used"); });
  ui.pointerDown(0, 200, 200);
  frame();
  EXPECT_THAT(j, ElementsAre("inner down, not used", "outer pointer down f0 (200,200)"));
  ui.pointerUp(0, 200, 200);
  frame();
}

TEST_F(UiFixture, APressOnAButtonsLabelReachesTheButton) {
  Journal j;
  Object& ok = panel("Ok", {100, 100}, {200, 80});
  recordingButton(ok, j, "ok");
  RectTransform& label = box("Text", {0, 0}, {0, 0}, &ok);
  label.fillParent();
  label.object().addComponent<Text>().text = "OK";
  // The label fills the button and is what the finger actually hits, so the button can only get
  // the press by the event climbing to the parent.
  EXPECT_EQ(ui.hit({200, 140}), &label.object());
  tap({200, 140});
  EXPECT_THAT(j, ElementsAre("ok press", "ok release", "ok click"));
}

TEST_F(UiFixture, AutomationPressesByObjectAndFindsCentres) {
  Journal j;
  Object& ok = panel("Ok", {100, 100}, {200, 80});
  recordingButton(ok, j, "ok");
  // Something on top does not stop a press by object.
  panel("Cover", {0, 0}, {1920, 1080});
  // No frame is run between this call and the check: pressing by object delivers press, release
  // and click at once, without a hit test that the cover could win.
  EXPECT_TRUE(ui.press(ok));
  EXPECT_THAT(j, ElementsAre("ok press", "ok release", "ok click"));
  EXPECT_EQ(ui.screenPointOf(ok), glm::vec2(200, 140));

  // The box turns about its top-left corner at (1000,500). Its centre lies (50,10) from that
  // pivot, and 90 degrees clockwise makes this (-10,50), hence (990,550).
  RectTransform& turned = box("Turned", {0, 0}, {100, 20});
  turned.pivot = {0, 0};
  turned.anchoredPosition = {1000, 500};
  turned.setRotation(90);
  const std::optional<glm::vec2> c = ui.screenPointOf(turned.object());
  ASSERT_TRUE(c.has_value());
  EXPECT_NEAR(c->x, 990, 1e-3f);
  EXPECT_NEAR(c->y, 550, 1e-3f);

  LogCapture log;
  std::string error;
  ok.setActive(false);
  EXPECT_FALSE(ui.press(ok, &error));
  EXPECT_EQ(error, "it is inactive");
  Object& plain = panel("Plain", {0, 0}, {10, 10});
  EXPECT_FALSE(ui.press(plain, &error));
  EXPECT_EQ(error, "nothing on it or above it takes pointer events");
}

TEST_F(UiFixture, PlatformEventsArriveThroughHandle) {
  Journal j;
  recordingButton(panel("Ok", {0, 0}, {100, 100}), j, "ok");
  ui.handle({InputEvent::Type::PointerDown, Key::Unknown, 0, 50, 50});
  // A key event between down and up must not disturb the press.
  ui.handle({InputEvent::Type::KeyDown, Key::A});
  ui.handle({InputEvent::Type::PointerUp, Key::Unknown, 0, 50, 50});
  EXPECT_THAT(j, IsEmpty()) << "delivered at the pointer stage, not when queued";
  frame();
  EXPECT_THAT(j, ElementsAre("ok press", "ok release", "ok click"));
}

TEST_F(UiFixture, StrayOrRepeatedFingerEventsDoNotConfuseIt) {
  Journal j;
  recordingButton(panel("Ok", {0, 0}, {100, 100}), j, "ok");
  // Finger 7 has no press to end or drag, so neither event may leave a line in the journal, even
  // though both points are over the button.
  ui.pointerUp(7, 50, 50);     // never went down
  ui.pointerMove(7, 60, 60);   // hovering
  ui.pointerDown(0, 50, 50);
  ui.pointerDown(0, 50, 50);   // down again without an up: the first press ends without a click
  ui.pointerUp(0, 50, 50);
  frame();
  EXPECT_THAT(j, ElementsAre("ok press", "ok release", "ok press", "ok release", "ok click"));
}

TEST_F(UiFixture, DestroyingThePressedElementDropsItsLaterEvents) {
  Journal j;
  Object& ok = panel("Ok", {0, 0}, {100, 100});
  recordingButton(ok, j, "ok");
  ui.pointerDown(0, 50, 50);
  // Delivers the press before the button is destroyed, so the later up belongs to a finger whose
  // pressed element is gone. Nothing more may be logged, but the finger must still count as
  // lifted.
  frame();
  world.destroy(ok);
  frame();
  ui.pointerUp(0, 50, 50);
  frame();
  EXPECT_THAT(j, ElementsAre("ok press"));
  EXPECT_FALSE(ui.fingerDown(0));
}
