/*
 * Checks the UI through its registered names and described fields. Elements built by the fixture
 * are read and written through a FieldAccess, which finds an object by its path and a field by a
 * dotted component path, passing values as JSON or text. A second test copies one Dropdown's
 * fields straight onto another. Neither test runs a frame, so both look at field state alone.
 */
#include "UiFixture.h"

#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldAccess.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::UiFixture;

// What scene files and automation scripts see of the UI: registered names and described fields.
TEST_F(UiFixture, ComponentsAreRegisteredAndTheirFieldsWorkByPath) {
  ComponentRegistry registry;
  registerUiComponents(registry);
  // A superset match, so registering a further component does not break the test.
  EXPECT_THAT(registry.names(), ::testing::IsSupersetOf({"Button", "Canvas", "Dropdown", "EventTrigger", "Image",
                                                         "RectTransform", "Scrollbar", "Slider", "Text", "Toggle"}));

  Object& timer = panel("Timer", {0, 0}, {200, 50});
  timer.getComponent<Image>()->colour = {1, 0.5f, 0, 1};
  timer.addComponent<Text>().text = "01 : 59";
  Slider& slider = panel("Volume", {0, 100}, {200, 20}).addComponent<Slider>();

  FieldAccess access(world, registry);
  Json out;
  // A false result means success. The assertion stops the test on failure, because `out` would not
  // hold the value the next line compares.
  ASSERT_FALSE(access.read("Canvas/Timer", "Text.text", out));
  EXPECT_EQ(out, "01 : 59");
  ASSERT_FALSE(access.read("Canvas/Timer", "Image.colour", out));
  EXPECT_EQ(out, Json::parse(R"({"r":1,"g":0.5,"b":0,"a":1})"));
  ASSERT_FALSE(access.read("Canvas/Timer", "RectTransform.sizeDelta.x", out));
  EXPECT_EQ(out, 200);
  ASSERT_FALSE(access.writeText("Canvas/Volume", "Slider.value", "0.25"));
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  // The text "2" is stored as an enum value, here Radial360.
  ASSERT_FALSE(access.writeText("Canvas/Volume", "Image.fillMethod", "2"));
  EXPECT_EQ(slider.getComponent<Image>()->fillMethod, Image::FillMethod::Radial360);
}

TEST_F(UiFixture, ACopyCarriesSettingsAndReferences) {
  Object& a = panel("A", {0, 0}, {300, 60});
  Dropdown& from = a.addComponent<Dropdown>();
  from.setOptions({"Day", "Night"});
  from.setValueWithoutNotify(1);
  from.createBlocker = false;
  from.colours.pressed = {0, 1, 0, 1};
  from.captionText = a.addComponent<Text>();

  Dropdown& to = panel("B", {0, 100}, {300, 60}).addComponent<Dropdown>();
  // The reference is copied as it stands, so B's dropdown ends up pointing at the Text on A.
  copyFields(from, to);
  EXPECT_THAT(to.options, ::testing::ElementsAre("Day", "Night"));
  EXPECT_EQ(to.value(), 1);
  EXPECT_FALSE(to.createBlocker);
  EXPECT_EQ(to.colours.pressed, (Color{0, 1, 0, 1}));
  EXPECT_EQ(to.captionText.get(), from.captionText.get()) << "re-pointing is the copier's part";
}
