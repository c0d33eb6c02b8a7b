#pragma once
// The root of a UI tree. Its descendants with a RectTransform are laid out inside it, in screen
// pixels (origin top left, y down; see Rect.h), scaled from a reference resolution so a layout
// authored for 1920×1080 fills any screen.
//
// Scale: s = (screenW / refW)^(1 - m) × (screenH / refH)^m, where m is `matchWidthOrHeight`
// (0 follows the width, 1 the height, between them a blend of the two in log space, so neither
// side dominates). The canvas then measures screen / s reference units.
//
// The default is m = 1, matching the height: phones held in landscape are 16:9 or wider, so the
// 1080 reference units of height always fit exactly, controls keep their size relative to the
// thumb, and the extra width of a wider phone opens up at the sides, where corner-anchored HUD
// elements move apart instead of overlapping. (Matching the width would shrink the height of a
// 20:9 phone to 972 units and crowd controls anchored at the top and bottom.)
//
// A canvas inside another canvas's tree is laid out as a plain element of that tree; with
// `overrideSorting` it is drawn and hit-tested apart from its tree, at its own `sortOrder` (an
// open drop-down list uses this to sit above everything). Disabling a canvas hides its tree.

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas : public Component {
 public:
  static constexpr glm::vec2 kReferenceResolution{1920, 1080};

  glm::vec2 referenceResolution = kReferenceResolution;
  /// 0 follows the screen width, 1 the height.
  float matchWidthOrHeight = 1;
  /// Higher draws later (on top) and is hit-tested first; equal orders keep hierarchy order.
  int sortOrder = 0;
  /// Only for a canvas inside another canvas's tree: draw it apart, at `sortOrder`.
  bool overrideSorting = false;

  /// The scale for a screen size; a degenerate size or reference gives 1 (and a warning).
  static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);
  /// The screen the UI is laid out for: the UiSystem's, or the reference resolution without one.
  glm::vec2 screenSize() const;
  float scale() const;
  /// True when no ancestor has a canvas: this one is laid out against the screen.
  bool isRoot() const;
  /// Draws its tree apart from its parents'.
  bool isSortingRoot() const { return isRoot() || overrideSorting; }
  /// For a root canvas: its rectangle in reference units (origin top left) and the scale to the
  /// screen. Also keeps the object's Transform at the screen origin with that scale, so the world
  /// position of every element under it reads in screen pixels.
  RectGeometry rootGeometry();
  void describe(Fields& f) override;
};

}  // namespace engine
