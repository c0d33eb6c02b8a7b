#pragma once
// The base of everything a canvas draws (images, texts). A graphic with `raycastTarget` set
// catches pointers over its rectangle, so the element it is on (or the nearest ancestor that
// takes the event) receives them; it keeps catching them while a control on it is disabled.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class UiPainter;

class Graphic : public Component {
 public:
  Color colour;
  bool raycastTarget = true;

  static glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  /// The colour drawn: `colour` times the tint of the control that shows its state with it.
  glm::vec4 drawColour() const { return rgba(colour) * stateTint_; }
  /// Set by a control (Selectable) whose target graphic this is; white when none.
  void setStateTint(const glm::vec4& tint) { stateTint_ = tint; }
  const glm::vec4& stateTint() const { return stateTint_; }

  /// Whether a screen point hits this graphic laid out as `geometry`.
  virtual bool raycast(glm::vec2 screenPoint, const RectGeometry& geometry) const {
    return geometry.contains(screenPoint);
  }
  /// Emits the graphic's quads for its current layout.
  virtual void paint(UiPainter& painter, const RectGeometry& geometry) = 0;

  void describe(Fields& f) override;

 private:
  glm::vec4 stateTint_{1, 1, 1, 1};
};

}  // namespace engine
