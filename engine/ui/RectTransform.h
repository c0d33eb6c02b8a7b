#pragma once
// Where a UI element sits inside its parent: anchors, pivot, anchored position and size delta.
//
// All vectors use the canvas orientation (Rect.h): (0, 0) is the top-left corner of the parent,
// (1, 1) its bottom-right; a positive anchored y moves the element down.
//
// The anchors mark two points of the parent's rectangle (as fractions of it). The element's size
// is the distance between them plus `sizeDelta`, so equal anchors give a fixed size of exactly
// `sizeDelta`, and anchors (0, 0)–(1, 1) with a zero delta fill the parent. The pivot is the point
// of the element (as fractions of its own size) that sits `anchoredPosition` away from the
// anchors' reference point (the anchors' rectangle at the pivot's fractions); the element rotates
// and scales about it.
//
// Rotation and scale are the object's Transform's: its local rotation (about Z, degrees,
// clockwise on screen) and local scale. The element's position is mirrored into the Transform's
// local position at every layout, so a UI object's world position reads in screen pixels (the
// pivot's place on screen). It works the other way too: moving the Transform (setPosition,
// re-parenting that keeps the world placement) shifts `anchoredPosition` to match.
//
// An object without a RectTransform inside a canvas tree is laid out as filling its parent.

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

#include <optional>

namespace engine {

class Canvas;
class Object;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  /// The Transform's rotation about the screen axis, in degrees, clockwise on screen.
  float rotation() const;
  void setRotation(float degrees);
  glm::vec2 scale() const;
  void setScale(glm::vec2 scale);
  /// Anchors to the parent's corners with no margins, so the element fills its parent.
  void fillParent();

  /// The rectangle in its own units (relative to the pivot), as laid out in its parent now.
  Rect rect();
  glm::vec2 size() { return rect().size(); }
  /// The rectangle and its mapping to the screen; invalid outside a canvas.
  RectGeometry geometry();
  /// The corners on screen: top-left, top-right, bottom-right, bottom-left.
  std::array<glm::vec2, 4> screenQuad() { return geometry().screenQuad(); }
  glm::vec2 screenCentre() { return geometry().screenCentre(); }
  /// Honours rotation and scale; false outside a canvas.
  bool contains(glm::vec2 screenPoint) { return geometry().contains(screenPoint); }
  /// The point in the element's own units under a screen point.
  std::optional<glm::vec2> screenToLocal(glm::vec2 screenPoint) { return geometry().toLocalPoint(screenPoint); }

  /// Places this element in a parent whose geometry is known, and mirrors the result into the
  /// Transform. The UI lays whole trees out top-down with this.
  RectGeometry place(const RectGeometry& parent);
  /// The geometry of any object in a canvas tree: a root canvas, an element, or a plain object
  /// that fills its parent.
  static RectGeometry geometryOf(Object& object);
  void describe(Fields& f) override;

 private:
  // What the Transform's local position was last set to, so a move made through the Transform
  // can be told apart from the layout's own.
  std::optional<glm::vec2> mirrored_;
};

}  // namespace engine
