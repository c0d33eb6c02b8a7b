// A layout group lines its children up, keeping their lengths or sharing its own, fills them
// across, skips inactive children and takes in children added later.

#include "UiFixture.h"

#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using enginetest::UiFixture;

namespace {

struct LineCase {
  const char* name;
  bool vertical;
  bool expand;
  /// Screen rectangles of the three children: x, y, width, height.
  std::vector<Rect> expected;
};

}  // namespace

// The group is 400×200 at (100, 50), padded 10 left, 20 top, 30 right, 40 bottom, with gaps of
// 5; its children are 50×60, 70×80 and 90×100 and stand anywhere before it arranges them.
TEST_F(UiFixture, AGroupLinesItsChildrenUpAlongAndFillsThemAcross) {
  const LineCase cases[] = {
      {"left to right, own widths", false, false, {{110, 70, 50, 140}, {165, 70, 70, 140}, {240, 70, 90, 140}}},
      {"left to right, shared widths",
       false,
       true,
       {{110, 70, 116.667f, 140}, {231.667f, 70, 116.667f, 140}, {353.333f, 70, 116.667f, 140}}},
      {"top to bottom, own heights", true, false, {{110, 70, 360, 60}, {110, 135, 360, 80}, {110, 220, 360, 100}}},
      {"top to bottom, shared heights",
       true,
       true,
       {{110, 70, 360, 43.333f}, {110, 118.333f, 360, 43.333f}, {110, 166.667f, 360, 43.333f}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.destroyAll();
    canvasObject = &world.createObject("Canvas");
    canvasObject->addComponent<Canvas>();
    canvasObject->addComponent<RectTransform>();
    Object& group = box("Group", {100, 50}, {400, 200}).object();
    auto& layout = group.addComponent<LayoutGroup>();
    layout.vertical = c.vertical;
    layout.expand = c.expand;
    layout.spacing = 5;
    layout.padding = {10, 20, 30, 40};
    std::vector<RectTransform*> children{&box("A", {7, 7}, {50, 60}, &group), &box("B", {0, 0}, {70, 80}, &group),
                                         &box("C", {300, 300}, {90, 100}, &group)};
    layout.arrange();
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Rect& want = c.expected[i];
      const auto q = children[i]->screenQuad();
      EXPECT_NEAR(q[0].x, want.min().x, 1e-3f) << i;
      EXPECT_NEAR(q[0].y, want.min().y, 1e-3f) << i;
      EXPECT_NEAR(q[2].x, want.max().x, 1e-3f) << i;
      EXPECT_NEAR(q[2].y, want.max().y, 1e-3f) << i;
    }
  }
}

TEST_F(UiFixture, InactiveChildrenTakeNoPlaceAndLaterChildrenJoinTheLineByTheNextFrame) {
  Object& group = box("Group", {0, 0}, {600, 100}).object();
  RectTransform& a = box("A", {0, 0}, {100, 100}, &group);
  RectTransform& hidden = box("Hidden", {0, 0}, {100, 100}, &group);
  hidden.object().setActive(false);
  group.addComponent<LayoutGroup>();
  frame();
  RectTransform& b = box("B", {0, 0}, {100, 100}, &group);
  frame();
  EXPECT_NEAR(a.screenQuad()[0].x, 0, 1e-3f);
  EXPECT_NEAR(b.screenQuad()[0].x, 100, 1e-3f) << "right after A: the hidden child between them takes no place";
}
