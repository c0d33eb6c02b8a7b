#pragma once
// A drag area: a one-finger horizontal drag over it becomes the class-wide rotation value
// `inputMove`, which look rotators (MouseLook) turn into a rotation of their object. It sits on
// the area's UI object (with a graphic that catches pointers) and hears the area's begin-drag,
// drag and end-drag events itself.
//
// The value is (current x - x where the drag began) x 40 x frame time, so it grows with the
// distance from the start of the drag, not with the last movement: holding the finger still off
// to one side keeps the last value, and a look rotator keeps turning, until the finger moves
// again or lifts. It is 0 from the end of a drag, and a drag event whose finger is standing still
// or lifting also sets it to 0. It is shared by every drag area and rotator in the world.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec2.hpp>

class DragInput : public engine::Component, public engine::PointerHandler {
 public:
  /// Degrees-per-frame factor per pixel of drag, before frame time.
  static constexpr float kDragFactor = 40;

  static inline float inputMove = 0;

  /// The touch where the drag began, and where the last moving touch was.
  glm::vec2 point{0};
  glm::vec2 point2{0};

  /// Takes the first touch on the screen as the drag's start.
  void BegainDrag();
  /// Takes the last touch on the screen: moving, it sets inputMove; else inputMove is 0.
  void Drag();
  void DragEnd() { inputMove = 0; }

  bool handles(engine::PointerEventType type) const override;
  void onBeginDrag(engine::PointerEvent& e) override;
  void onDrag(engine::PointerEvent& e) override;
  void onEndDrag(engine::PointerEvent& e) override;
};
