#include "UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::UiFixture;

namespace {

void expectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
}

struct PlaceCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;
};

}  // namespace

// The parent is 400×200 with its top-left corner at (100, 50); y grows downwards.
TEST_F(UiFixture, AnchorsAndPivotsPlaceTheRectangleInItsParent) {
  const PlaceCase cases[] = {
      {"centred, fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {250, 125, 100, 50}},
      {"top-left corner, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {110, 70, 30, 40}},
      {"bottom-right corner, pulled in", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {440, 190, 50, 50}},
      {"stretched with a 10 margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
      {"full width bar hanging from the middle", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 0}, {0, 40}, {100, 150, 400, 40}},
      {"stretched, moved by its top-left pivot", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, {105, 55, 400, 200}},
      {"middle half of the width", {.25f, 0}, {.75f, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {200, 50, 200, 200}},
      {"pivot off the centre of a fixed box", {.5f, .5f}, {.5f, .5f}, {.25f, 1}, {0, 0}, {100, 40}, {275, 110, 100, 40}},
  };
  Object& parent = box("Parent", {100, 50}, {400, 200}).object();
  for (const PlaceCase& c : cases) {
    RectTransform& rt = box(c.name, {0, 0}, {0, 0}, &parent);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    const auto q = rt.screenQuad();
    expectNear(q[0], c.screen.min(), std::string(c.name) + ": top-left");
    expectNear(q[2], c.screen.max(), std::string(c.name) + ": bottom-right");
    // The element's world position is its pivot on screen.
    const glm::vec2 pivotOnScreen = c.screen.min() + c.pivot * c.screen.size();
    expectNear(glm::vec2(rt.transform().position()), pivotOnScreen, std::string(c.name) + ": pivot");
  }
}

TEST_F(UiFixture, RotationTurnsClockwiseOnScreenAboutThePivot) {
  // A 100×10 bar pivoting on its left end, turned 90 degrees: it now hangs downwards.
  RectTransform& bar = box("Bar", {500, 500}, {100, 10});
  bar.pivot = {0, .5f};
  bar.anchoredPosition = {500, 500};
  bar.setRotation(90);
  EXPECT_NEAR(bar.rotation(), 90, 1e-3f);
  const auto q = bar.screenQuad();
  expectNear(q[0], {505, 500}, "top-left");
  expectNear(q[1], {505, 600}, "top-right swings down");
  expectNear(bar.screenCentre(), {500, 550}, "centre");
}

TEST_F(UiFixture, HitTestingHonoursRotationScaleAndParents) {
  // 200×100 centred at (500, 500).
  RectTransform& r = box("R", {400, 450}, {200, 100});
  EXPECT_TRUE(r.contains({590, 500}));
  EXPECT_FALSE(r.contains({500, 590}));
  EXPECT_FALSE(r.contains({600, 500})) << "the right edge belongs to the neighbour";

  r.pivot = {.5f, .5f};
  r.anchoredPosition = {500, 500};
  r.setRotation(90);  // now 100 wide and 200 tall
  EXPECT_FALSE(r.contains({590, 500}));
  EXPECT_TRUE(r.contains({500, 590}));

  r.setRotation(45);  // the unrotated box's corner falls outside, points along the turned axis inside
  EXPECT_FALSE(r.contains({595, 455}));
  EXPECT_TRUE(r.contains({560, 560}));
  EXPECT_FALSE(r.contains({440, 560}));

  r.setRotation(0);
  r.setScale({2, 2});
  EXPECT_TRUE(r.contains({690, 500}));

  // A child inherits its parent's rotation: 50 to the right of a parent turned 90 is 50 below it.
  r.setScale({1, 1});
  r.setRotation(90);
  RectTransform& child = box("Child", {0, 0}, {20, 20}, &r.object());
  child.anchorMin = child.anchorMax = {.5f, .5f};
  child.pivot = {.5f, .5f};
  child.anchoredPosition = {50, 0};
  expectNear(child.screenCentre(), {500, 550}, "child of a turned parent");
  EXPECT_TRUE(child.contains({500, 555}));
  EXPECT_FALSE(child.contains({550, 500}));
  const std::optional<glm::vec2> local = child.screenToLocal({505, 550});
  ASSERT_TRUE(local.has_value());
  expectNear(*local, {0, -5}, "screen to local undoes the turn");

  // Squashed flat, it contains nothing rather than dividing by zero.
  r.setScale({0, 1});
  EXPECT_FALSE(child.contains({500, 550}));
  EXPECT_FALSE(child.screenToLocal({500, 550}).has_value());
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform& r = box("R", {100, 100}, {50, 50});
  r.geometry();
  r.transform().setPosition({300, 200, 0});
  expectNear(r.screenQuad()[0], {300, 200}, "moved through the Transform");
  expectNear(r.anchoredPosition, {300, 200}, "the anchored position follows");

  // Re-parenting that keeps the world placement keeps the place on screen.
  Object& other = box("Other", {1000, 500}, {400, 400}).object();
  other.getComponent<RectTransform>()->geometry();
  r.transform().setParent(&other.transform(), true);
  expectNear(r.screenQuad()[0], {300, 200}, "kept its place under the new parent");
  expectNear(r.anchoredPosition, {-700, -300}, "now relative to the new parent");
  // Without keeping the world placement, the anchored position places it in the new parent.
  r.transform().setParent(&canvasObject->transform(), false);
  expectNear(r.screenQuad()[0], {-700, -300}, "local values kept");
}

TEST_F(UiFixture, ObjectsOutsideACanvasHaveNoPlace) {
  Object& loose = world.createObject("Loose");
  RectTransform& rt = loose.addComponent<RectTransform>();
  EXPECT_FALSE(rt.geometry().valid);
  EXPECT_FALSE(rt.contains({0, 0}));
  EXPECT_FALSE(ui.screenPointOf(loose).has_value());

  // A plain object inside a canvas tree fills its parent, so elements under it still place.
  Object& plain = world.createObject("Plain", &box("Holder", {100, 100}, {200, 200}).transform());
  RectTransform& inner = box("Inner", {10, 10}, {5, 5}, &plain);
  expectNear(inner.screenQuad()[0], {110, 110}, "through a plain object");
}
