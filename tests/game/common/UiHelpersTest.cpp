// The message panel and the small UI components of the shared helpers, on a real canvas.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/common/Activator.h"
#include "game/common/CustomDropdown.h"
#include "game/common/Notification.h"
#include "game/common/TextAimation.h"

#include <gtest/gtest.h>

namespace {

class UiHelpersTest : public testing::Test {
 protected:
  UiHelpersTest() {
    world.addSubsystem(ui);
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
  }
  // The panel is static state of Notification, so without this it would carry over into the next
  // test, and one of them needs to start with no panel.
  ~UiHelpersTest() override { Notification::SetPanel(nullptr); }

  engine::RectTransform& box(const std::string& name, glm::vec2 topLeft, glm::vec2 size, engine::Object* parent) {
    engine::Object& o = world.createObject(name, &parent->transform());
    auto& rt = o.addComponent<engine::RectTransform>();
    // With both anchors and the pivot on one corner, anchoredPosition is simply that corner's
    // offset in the parent and sizeDelta the full size: {0, 300} with {800, 100} covers y from 300
    // to 400.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = topLeft;
    rt.sizeDelta = size;
    return rt;
  }
  engine::Button& button(const std::string& name, glm::vec2 topLeft, glm::vec2 size, engine::Object* parent) {
    engine::Object& o = box(name, topLeft, size, parent).object();
    o.addComponent<engine::Image>();
    return o.addComponent<engine::Button>();
  }

  // The message panel as the gameplay scene lays it out.
  struct Panel {
    engine::Object* root;
    engine::Text* message;
    engine::Object* close;
    engine::Button* action;
  };
  // Notification is given only the root, so it has to reach the text and the buttons through this
  // hierarchy. Treat the names, the nesting and the order of siblings as part of the setup.
  Panel messagePanel() {
    engine::Object& root = box("Notificationpanel", {0, 0}, {800, 400}, &canvas).object();
    engine::Object& frame = box("Frame", {0, 0}, {800, 400}, &root).object();
    box("Title", {0, 0}, {800, 50}, &frame);
    engine::Object& label = box("Message", {0, 50}, {800, 200}, &frame).object();
    engine::Object& row = box("Buttons", {0, 300}, {800, 100}, &frame).object();
    button("Spacer", {0, 0}, {10, 10}, &row);
    engine::Button& close = button("Close", {0, 0}, {200, 100}, &row);
    engine::Button& action = button("Action", {300, 0}, {200, 100}, &row);
    // Starts hidden, so a test that finds the panel on knows that a note opened it.
    root.setActive(false);
    Notification::SetPanel(&root);
    return {&root, &label.addComponent<engine::Text>(), &close.object(), &action};
  }

  engine::World world;
  engine::UiSystem ui{world};
  engine::Object& canvas = world.createObject("Canvas");
};

TEST_F(UiHelpersTest, ANotesActionRunsOnceOnTheNextPress) {
  Panel p = messagePanel();
  int ran = 0;
  // The canvas is the action's target and lives through the whole test, so the action cannot be
  // dropped for a missing target.
  Notification::Note("Drive to the field", canvas, [&] { ++ran; });
  EXPECT_TRUE(p.root->activeSelf());
  EXPECT_EQ(p.message->text, "Drive to the field");
  EXPECT_TRUE(p.action->object().activeSelf());
  EXPECT_FALSE(p.close->activeSelf());

  // Both presses have to reach the button; a count of 1 then means that the action was taken off
  // after it ran, not that the button had gone.
  for (int press = 0; press < 2; ++press) {
    std::string error;
    ASSERT_TRUE(ui.press(p.action->object(), &error)) << error;
    world.frame(1.0 / 60);
  }
  EXPECT_EQ(ran, 1);
}

TEST_F(UiHelpersTest, APlainNoteAfterAnActionNoteHidesTheActionButKeepsItAttached) {
  Panel p = messagePanel();
  std::string ran;
  Notification::Note("first", canvas, [&] { ran += "first "; });
  Notification::Note("second");
  EXPECT_EQ(p.message->text, "second") << "notes do not queue";
  EXPECT_TRUE(p.close->activeSelf());
  EXPECT_FALSE(p.action->object().activeSelf());
  p.action->click();
  EXPECT_EQ(ran, "") << "a hidden button takes no press";

  // The next press of the action button, once a later note shows it, runs both actions once.
  Notification::Note("third", canvas, [&] { ran += "third"; });
  p.action->click();
  p.action->click();
  EXPECT_EQ(ran, "first third");
}

TEST_F(UiHelpersTest, NotesWithoutAPanelOrWithPartsMissingDoNotFail) {
  int ran = 0;
  Notification::Note("in the menu", canvas, [&] { ++ran; });  // no gameplay scene: nothing to show

  engine::Object& bare = box("Notificationpanel", {0, 0}, {100, 100}, &canvas).object();
  // This panel has no children, so the note can neither show its text nor offer its action; a
  // warning with the panel's name is expected instead of a crash.
  Notification::SetPanel(&bare);
  engine::LogCapture log;
  Notification::Note("half a panel", canvas, [&] { ++ran; });
  EXPECT_TRUE(log.contains("Notificationpanel", engine::LogLevel::Warning));
  EXPECT_EQ(ran, 0);

  world.destroy(bare);
  world.frame(1.0 / 60);
  // The helper must not hand out a pointer to the destroyed panel.
  EXPECT_EQ(Notification::panel(), nullptr) << "the panel went with its scene";
}

TEST_F(UiHelpersTest, AnActionWhoseTargetIsGoneIsSkipped) {
  Panel p = messagePanel();
  engine::Object& tutorial = world.createObject("TutorialSystem");
  int ran = 0;
  // The action is tied to the tutorial object and not to the canvas, so destroying that object
  // must cancel it while the button itself still works.
  Notification::Note("next stage", tutorial, [&] { ++ran; });
  world.destroy(tutorial);
  world.frame(1.0 / 60);
  p.action->click();
  EXPECT_EQ(ran, 0);
}

TEST_F(UiHelpersTest, ActivatorSwitchesItsTargetOnWhenCreated) {
  engine::Object& target = world.createObject("Target");
  target.setActive(false);
  engine::Object& holder = world.createObject("Holder");
  holder.setActive(false);           // creation runs even on an inactive object
  holder.addComponent<Activator>();  // no target: nothing to do
  {
    engine::World::Batch batch(world);  // as a scene file would: fields first, then creation
    // Creation waits until the batch goes out of scope, so the closing brace has to come before
    // the check; outside a batch it would run inside addComponent, with Target still unset.
    holder.addComponent<Activator>().Target = target;
  }
  EXPECT_TRUE(target.activeSelf());
}

TEST_F(UiHelpersTest, TickerScrollsLeftThenReentersFromTheRight) {
  engine::RectTransform& rect = box("Ticker", {150, 40}, {400, 50}, &canvas);
  auto& ticker = rect.object().addComponent<TextAimation>();
  world.frame(0.25);  // before the first frame: width taken; then 50 units left
  // The width is kept negated and serves as the left limit: a 400 wide box wraps at −400. The
  // first frame already moves, 150 − 200 × 0.25 = 100.
  EXPECT_FLOAT_EQ(ticker.width, -400);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 100);

  // 500 units to −400 at 200 units per second: 2.5 s, then the jump to +200.
  world.runFrames(9, 0.25);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -350);
  world.frame(0.25);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 200) << "landed on −400 and re-entered at half the width";
  world.frame(0.25);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 150);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 40);
}

TEST_F(UiHelpersTest, TheCustomDropdownLetsTapsOutsideItsListThrough) {
  // Covers y from 600 to 1080, clear of the dropdown and its list, which end at y 260. A tap at
  // (900, 900) is therefore outside the list and on this button.
  engine::Button& beneath = button("Beneath", {0, 600}, {1920, 480}, &canvas);
  int beneathClicks = 0;
  beneath.onClick.join([&] { ++beneathClicks; });

  for (bool custom : {false, true}) {
    SCOPED_TRACE(custom ? "CustomDropdown" : "Dropdown");
    beneathClicks = 0;
    engine::Object& o = box(custom ? "Custom" : "Plain", {0, 0}, {300, 60}, &canvas).object();
    o.addComponent<engine::Image>();
    // Held as the base type, so the same steps run on both kinds and only the outcome differs.
    engine::Dropdown& list = custom ? o.addComponent<CustomDropdown>() : o.addComponent<engine::Dropdown>();
    engine::RectTransform& listBox = box("List", {0, 60}, {300, 200}, &o);
    listBox.object().addComponent<engine::Image>();
    listBox.object().setActive(false);
    list.listTemplate = listBox;
    list.setOptions({"Sunny", "Rain", "Snow"});

    ASSERT_TRUE(ui.press(o));
    world.frame(1.0 / 60);
    ASSERT_TRUE(list.expanded());
    ui.pointerDown(0, 900, 900);
    ui.pointerUp(0, 900, 900);
    world.frame(1.0 / 60);
    // The plain list swallows the outside tap and closes, giving 0 clicks; the custom one lets it
    // through, giving 1, and stays open.
    EXPECT_EQ(beneathClicks, custom ? 1 : 0);
    EXPECT_EQ(list.expanded(), custom);
    // Both rounds use the same spot on the canvas, so the first dropdown has to be gone before the
    // second is built there.
    list.hide();
    world.destroy(o);
    world.frame(1.0 / 60);
  }
}

TEST(GameComponents, RegisteredByName) {
  engine::ComponentRegistry registry;
  registerGameComponents(registry);
  for (const char* name : {"Activator", "CoroutineHandler", "CustomDropdown", "TextAimation", "DrivableVehicle"}) {
    EXPECT_NE(registry.find(name), nullptr) << name;
  }
}

}  // namespace
