/*
 * Drives the UI controls with simulated fingers and checks their values, their callbacks and what
 * they show. Tests build the controls from the fixture's panel and box helpers, send presses,
 * moves and lifts, and run a frame where the visible state has to catch up before it is read.
 * Listeners append to vectors, so the expectations cover the number and order of calls as well as
 * the values. The screen has the reference size, so pointer pixels and canvas units are the same.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::UiFixture;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

namespace {

// The finger covers the whole distance in one move event, and no frame runs in between; callers
// run one afterwards before reading the layout.
void drag(UiSystem& ui, int finger, glm::vec2 from, glm::vec2 to) {
  ui.pointerDown(finger, from.x, from.y);
  ui.pointerMove(finger, to.x, to.y);
  ui.pointerUp(finger, to.x, to.y);
}

}  // namespace

class SliderTest : public UiFixture {
 protected:
  // A 200 px track from x = 100 to 300, with a fill and a handle inside it.
  SliderTest() {
    Object& o = panel("Volume", {100, 100}, {200, 40});
    slider = &o.addComponent<Slider>();
    RectTransform& fill = box("Fill", {0, 0}, {0, 0}, &o);
    fill.fillParent();
    fill.object().addComponent<Image>();
    // The slider shows its value by moving this rectangle's anchors, which is why the tests read
    // anchorMin and anchorMax.
    slider->fillRect = fill;
    slider->maxValue = 10;
    slider->onValueChanged.join([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
  // The press alone sets the value, without waiting for the lift: (150 - 100) / 200 is 0.25 of the
  // track, and 0.25 × 10 gives 2.5.
  ui.pointerDown(0, 150, 120);
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f) << "the fill shows the value";

  ui.pointerMove(0, 250, 300);  // off the slider vertically still follows the finger's x
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  ui.pointerMove(0, 900, 120);  // past the end
  // Lifting at the same spot changes nothing more, so the whole gesture makes three calls.
  ui.pointerUp(0, 900, 120);
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_THAT(changes, ElementsAre(FloatEq(2.5f), FloatEq(7.5f), FloatEq(10.f)));
}

TEST_F(SliderTest, SettingsShapeTheValue) {
  slider->wholeNumbers = true;
  tap({250, 120});  // 7.5 rounds to the even 8
  EXPECT_EQ(slider->value(), 8);

  slider->wholeNumbers = false;
  // The value is now measured from the right end: (300 - 150) / 200 × 10 = 7.5, and the fill spans
  // 0.25 to 1.
  slider->direction = Slider::Direction::RightToLeft;
  tap({150, 120});
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.25f) << "a right-to-left fill grows from the right";
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.f);

  // Drops the calls made by the taps, so that the list below holds only what the three setters
  // cause.
  changes.clear();
  slider->setValueWithoutNotify(3);
  slider->setValue(3);   // no change, no call
  slider->setValue(99);  // clamped to the maximum
  // The listener receives the clamped value, not the 99 that was asked for.
  EXPECT_THAT(changes, ElementsAre(10.f));

  slider->interactable = false;
  // On an interactable slider this tap would give (300 - 290) / 200 × 10 = 0.5.
  tap({290, 120});
  EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(UiFixture, ScrollbarHandleMovesWithTheFingerAndTheTrackJumps) {
  // A 400 px track from x = 100 with a handle a quarter of it long.
  Object& bar = panel("Bar", {100, 100}, {400, 20});
  Scrollbar& s = bar.addComponent<Scrollbar>();
  RectTransform& handle = box("Handle", {0, 0}, {0, 0}, &bar);
  handle.fillParent();
  handle.object().addComponent<Image>();
  s.handleRect = handle;
  s.size = 0.25f;
  std::vector<float> changes;
  s.onValueChanged.join([&](float v) { changes.push_back(v); });
  // The handle was created filling the whole track. After this frame it covers 100 to 200 px,
  // where the drag below can grab it.
  frame();
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0);
  EXPECT_FLOAT_EQ(handle.anchorMax.x, 0.25f);

  // Grab the handle off its middle and drag 150 px: it moves 150 px, half its travel of 300.
  drag(ui, 0, {120, 110}, {270, 110});
  frame();
  EXPECT_FLOAT_EQ(s.value(), 0.5f);
  // The left anchor is the value times the free share of the track: 0.5 × (1 - 0.25) = 0.375.
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.375f);

  // A press on the track beyond the handle centres the handle there.
  tap({450, 110});
  // Centred on 450, the 100 px handle starts at 400, which is 300 px along its travel of 300.
  EXPECT_FLOAT_EQ(s.value(), 1.f);
  EXPECT_THAT(changes, ElementsAre(FloatEq(0.5f), FloatEq(1.f)));
}

TEST_F(UiFixture, AScrollViewShowsThePartOfItsContentTheScrollbarOrAFingerChooses) {
  // A 400 px view at x = 100 onto a row of ten 100 px buttons, masked, with a scrollbar below.
  Object& view = panel("View", {100, 100}, {400, 100});
  view.addComponent<RectMask>();
  ScrollView& scroll = view.addComponent<ScrollView>();
  RectTransform& row = box("Row", {0, 0}, {1000, 100}, &view);
  std::vector<int> clicks;
  for (int i = 0; i < 10; ++i) {
    Object& b = panel("B" + std::to_string(i), {100.f * static_cast<float>(i), 0}, {100, 100}, &row.object());
    // i is captured by value because each listener must keep its own index after the loop has
    // moved on; clicks outlives the taps and is shared by reference.
    b.addComponent<Button>().onClick.join([&clicks, i] { clicks.push_back(i); });
  }
  Object& barObject = panel("Bar", {100, 220}, {400, 20});
  Scrollbar& bar = barObject.addComponent<Scrollbar>();
  scroll.content = row;
  scroll.scrollbar = bar;
  // Runs the layout once the links are set: the row is 1000 wide in a 400 px view, so 600 px
  // overflow and the bar's size becomes 400 / 1000.
  frame();
  EXPECT_FLOAT_EQ(scroll.overflow(), 600);
  EXPECT_FLOAT_EQ(bar.size, 0.4f) << "the handle shows the share in view";

  // Only what lies inside the view can be touched: the fifth button sits just past its edge.
  tap({150, 150});
  // The row puts the fifth button at 500 to 600, but the mask ends at 500, so this tap adds no
  // click.
  tap({550, 150});
  EXPECT_THAT(clicks, ElementsAre(0));

  bar.setValue(1);
  frame();
  EXPECT_FLOAT_EQ(row.anchoredPosition.x, -600);
  // With the row shifted by -600, screen x 450 is 450 - 100 + 600 = 950 along the row, inside the
  // last button.
  tap({450, 150});
  EXPECT_THAT(clicks, ElementsAre(0, 9));

  // Dragging the content 300 px to the right from a button scrolls back half the way, and the
  // button the drag began on is not clicked.
  drag(ui, 0, {150, 150}, {450, 150});
  frame();
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  EXPECT_FLOAT_EQ(row.anchoredPosition.x, -300);
  EXPECT_THAT(clicks, ElementsAre(0, 9));
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsCheck) {
  Object& o = panel("Music", {0, 0}, {100, 100});
  Toggle& t = o.addComponent<Toggle>();
  Object& check = panel("Check", {20, 20}, {60, 60}, &o);
  t.graphic = *check.getComponent<Image>();
  std::vector<bool> changes;
  t.onValueChanged.join([&](bool on) { changes.push_back(on); });
  ASSERT_TRUE(t.isOn());
  // This point lies over the check, a child of the toggle, while the next tap hits only the
  // toggle's own panel; both must flip it.
  tap({50, 50});
  EXPECT_FALSE(t.isOn());
  // The check is hidden by switching off its Image component, not by deactivating its object.
  EXPECT_FALSE(check.getComponent<Image>()->enabled());
  tap({10, 10});
  EXPECT_TRUE(t.isOn());
  EXPECT_THAT(changes, ElementsAre(false, true));
  EXPECT_TRUE(check.getComponent<Image>()->enabled());
}

TEST_F(UiFixture, ControlsShowTheirStateOnTheTargetGraphic) {
  Object& o = panel("Go", {0, 0}, {100, 100});
  Image& image = *o.getComponent<Image>();
  image.colour = {1, 0, 0, 1};
  Button& b = o.addComponent<Button>();
  ui.pointerDown(0, 50, 50);
  frame();
  // The state's tint is multiplied into the drawn colour only, so the colour set by the game can
  // still be read and changed while the button is held.
  EXPECT_EQ(image.drawColour(), Graphic::rgba(b.colours.pressed) * glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(image.colour, (Color{1, 0, 0, 1})) << "the game's own colour is left alone";
  // A second finger on it, then the first one lifts: still held down.
  ui.pointerDown(1, 60, 60);
  ui.pointerUp(0, 50, 50);
  frame();
  EXPECT_EQ(b.state(), Selectable::State::Pressed);
  ui.pointerUp(1, 60, 60);
  frame();
  EXPECT_EQ(image.drawColour(), glm::vec4(1, 0, 0, 1));
  b.interactable = false;
  frame();
  EXPECT_EQ(image.drawColour(), Graphic::rgba(b.colours.disabled) * glm::vec4(1, 0, 0, 1));

  // From here the state is shown by a picture instead of a tint, so the drawn colour returns to
  // the image's own even though the button is still disabled.
  b.transition = Selectable::Transition::PictureSwap;
  b.pictures.disabled.name = "grey";
  image.picture.name = "red";
  frame();
  EXPECT_EQ(image.shownPicture().name, "grey");
  EXPECT_EQ(image.drawColour(), glm::vec4(1, 0, 0, 1));
  b.interactable = true;
  frame();
  EXPECT_EQ(image.shownPicture().name, "red") << "a game that swaps the picture still sees its own";

  // Switching the component off differs from making it not interactable: the latter is a state
  // with its own look, whereas the former gives the image back its own look.
  b.setEnabled(false);
  b.interactable = false;
  frame();
  EXPECT_EQ(image.shownPicture().name, "red") << "a disabled control leaves no state behind";
}

// Builds a drop-down with a caption, a list template and an item template, all placed so that the
// rows have easily computed positions. The listener is joined after the options are set, so
// changes holds only what a test itself causes.
class DropdownTest : public UiFixture {
 protected:
  DropdownTest() {
    Object& o = panel("Weather", {100, 100}, {300, 60});
    dropdown = &o.addComponent<Dropdown>();
    RectTransform& caption = box("Label", {0, 0}, {0, 0}, &o);
    caption.fillParent();
    dropdown->captionText = caption.object().addComponent<Text>();
    // The list hangs below the drop-down: 300 × 180, rows 60 high.
    RectTransform& list = box("Template", {0, 60}, {300, 180}, &o);
    list.object().addComponent<Image>();
    RectTransform& item = box("Item", {0, 0}, {300, 60}, &list.object());
    item.object().addComponent<Image>().colour = {0.9f, 0.9f, 0.9f, 1};
    RectTransform& itemLabel = box("Item Label", {10, 0}, {280, 60}, &item.object());
    itemLabel.object().addComponent<Text>().fontSize = 28;
    // The template is only a pattern for the list that opens, so it is kept inactive and does not
    // show itself.
    list.object().setActive(false);
    dropdown->listTemplate = list;
    dropdown->itemTemplate = item;
    dropdown->setOptions({"Sunny", "Rain", "Snow"});
    dropdown->onValueChanged.join([this](int v) { changes.push_back(v); });
  }
  Dropdown* dropdown = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnOptionFiresTheChangeAndCloses) {
  EXPECT_EQ(dropdown->captionText->text, "Sunny");
  tap({200, 130});
  ASSERT_TRUE(dropdown->expanded());
  // Fetched while the list is open; once it has closed and a frame has run, rows() is empty, so
  // these pointers must not be kept beyond that.
  const std::vector<Object*> rows = dropdown->rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]->getComponentInChildren<Text>()->text, "Snow");
  EXPECT_EQ(rows[2]->getComponentInChildren<Text>()->fontSize, 28) << "rows take the item's look";
  // The list starts at y = 160, so the third 60 px row spans 280 to 340 with its centre at 310;
  // across, the centre is 100 + 150 = 250.
  EXPECT_EQ(ui.screenPointOf(*rows[2]), glm::vec2(250, 310));

  tap({250, 310});  // the third row
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_THAT(changes, ElementsAre(2));
  EXPECT_EQ(dropdown->captionText->text, "Snow");
  // expanded() turns false at once, but the rows are checked only after a frame has passed.
  frame();
  EXPECT_TRUE(dropdown->rows().empty());

  // Choosing the same option again is no change.
  tap({200, 130});
  tap({250, 310});
  EXPECT_THAT(changes, ElementsAre(2));
}

TEST_F(DropdownTest, TheBlockerClosesTheListOnATapOutsideAndSwallowsIt) {
  int clicked = 0;
  panel("Beneath", {1000, 500}, {200, 200}).addComponent<Button>().onClick.join([&] { ++clicked; });
  tap({200, 130});
  ASSERT_TRUE(dropdown->expanded());
  // The centre of the button beneath: without the blocker this same tap would click it, as the
  // next test shows.
  tap({1100, 600});
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_EQ(clicked, 0);
  EXPECT_THAT(changes, IsEmpty());
}

TEST_F(DropdownTest, WithoutABlockerTapsOutsideReachTheControlsBeneath) {
  // Set before the tap that opens the list, since the blocker belongs to the opened list.
  dropdown->createBlocker = false;
  int clicked = 0;
  panel("Beneath", {1000, 500}, {200, 200}).addComponent<Button>().onClick.join([&] { ++clicked; });
  tap({200, 130});
  tap({1100, 600});
  EXPECT_EQ(clicked, 1);
  EXPECT_TRUE(dropdown->expanded()) << "the list stays open";
  tap({250, 190});  // the first row, drawn above the caption's canvas
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_THAT(changes, IsEmpty()) << "the option already chosen";
  tap({200, 130});
  tap({200, 130});  // the drop-down again closes it
  EXPECT_FALSE(dropdown->expanded());
}

TEST_F(DropdownTest, OutOfRangeIndexesAreClampedWithAWarning) {
  LogCapture log;
  // Three options make 2 the last valid index.
  dropdown->setValue(7);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_TRUE(log.contains("index 7 becomes 2", LogLevel::Warning));
  // With no options left, the value falls back to 0 and the caption is cleared.
  dropdown->setOptions({});
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(dropdown->captionText->text, "");
  dropdown->listTemplate.reset();
  // Without a template, show() logs a warning and leaves the drop-down closed.
  dropdown->show();
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_TRUE(log.contains("no list template", LogLevel::Warning));
}
