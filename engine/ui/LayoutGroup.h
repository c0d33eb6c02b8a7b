#pragma once
// Lines its active children up one after another, left to right or top to bottom, so content
// made at run time (the rows of a board, the cells of a row) needs no places of its own. Across
// the line every child fills the group less its padding; along the line a child keeps its own
// length (its sizeDelta), or, with `expand`, the children share the group's length equally,
// so rows of the same number of cells line up as columns. Inactive children, and children
// without a RectTransform, take no place.
//
// The anchors, pivot, anchored position and size of the children are the group's to set; it
// arranges them when it is enabled and after every frame's updates, so copies added during a
// frame are in line when that frame is drawn. `arrange` does it at once.

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

namespace engine {

class LayoutGroup : public Component {
 public:
  /// Top to bottom instead of left to right.
  bool vertical = false;
  /// Between two children, in the parent's units.
  float spacing = 0;
  /// Kept clear inside the group's edges: x left, y top, z right, w bottom.
  glm::vec4 padding{0, 0, 0, 0};
  /// The children share the group's length equally instead of keeping their own.
  bool expand = false;

  void arrange();

  void onEnable() override;
  void onLateUpdate() override;
  void describe(Fields& f) override;
};

}  // namespace engine
