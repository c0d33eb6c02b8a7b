/*
 * Pointer events only record state here: a grab stores the centre, the finger's position and its
 * angle, a drag stores the position, and the end of a drag clears the pressed flag. The turning
 * itself happens in the frame update, which compares the finger's present angle with the stored
 * one and then publishes the axis. Since a grab sets that reference angle, the first held frame
 * counts only movement made after the touch.
 */
#include "game/input/InputSteer.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/RectTransform.h"
#include "game/input/InputController.h"

#include <glm/geometric.hpp>

#include <cmath>

void InputSteer::describe(engine::Fields& f) {
  f("_name", _name);
  f("_sensitivity", _sensitivity);
  f("_axisValue", _axisValue);
  f("steeringWheelMaximumsteerAngle", steeringWheelMaximumsteerAngle);
  f("steeringWheelResetPosSpeed", steeringWheelResetPosSpeed);
  f("steeringWheelCenterDeadZoneRadius", steeringWheelCenterDeadZoneRadius);
}

float InputSteer::pointerAngle(glm::vec2 p) const {
  // Screen pixels grow downwards, so the screen's up is -y.
  const glm::vec2 offset = p - steeringWheelCenter;
  return engine::angle(glm::vec3(0, -1, 0), glm::vec3(offset, 0));
}

float InputSteer::steerAxis() const {
  // At a maximum of 270, an angle of 100 gives 37.037, which rounds to 37 and is returned as 0.37.
  // The maximum divides here, so it must not be zero.
  return engine::roundHalfEven(steeringWheelAngle / steeringWheelMaximumsteerAngle * 100.f) / 100.f;
}

void InputSteer::onEnable() { InputController::Instance(world()).Register(*this); }

void InputSteer::onStart() {
  steeringWheelRect.reset(getComponent<engine::RectTransform>());
  takeCentre();
  add(engine::PointerEventType::Down).join(*this, [this](engine::PointerEvent& e) { grab(e); });
  add(engine::PointerEventType::Drag).join(*this, [this](engine::PointerEvent& e) { drag(e); });
  add(engine::PointerEventType::EndDrag).join(*this, [this](engine::PointerEvent&) { steeringWheelPressed = false; });
}

void InputSteer::takeCentre() { steeringWheelCenter = engine::RectTransform::geometryOf(object()).screenCentre(); }

void InputSteer::grab(engine::PointerEvent& e) {
  e.use();
  // Refreshed before pointerAngle runs below, because that angle is measured from this centre.
  takeCentre();
  steeringWheelPressed = true;
  steeringWheelTouchPos = e.position;
  steeringWheelTempAngle = pointerAngle(e.position);
}

void InputSteer::drag(engine::PointerEvent& e) {
  e.use();
  steeringWheelTouchPos = e.position;
}

void InputSteer::onUpdate() {
  const float limit = steeringWheelMaximumsteerAngle;
  if (steeringWheelPressed) {
    steeringWheelNewAngle = pointerAngle(steeringWheelTouchPos);
    if (glm::distance(steeringWheelTouchPos, steeringWheelCenter) > steeringWheelCenterDeadZoneRadius) {
      const float diff = steeringWheelNewAngle - steeringWheelTempAngle;
      // A finger moving down raises the unsigned angle on both halves. From 80 to 90 degrees on
      // the right that is 10 clockwise, on the left 10 the other way, hence the flipped sign.
      steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? diff : -diff;
    }
    // Travel beyond the lock is dropped, not stored: 265 plus 10 stops at 270, and moving back by
    // 5 gives 265 at once.
    steeringWheelAngle = engine::clamp(steeringWheelAngle, -limit, limit);
    steeringWheelTempAngle = steeringWheelNewAngle;
    turnGraphic();
  } else if (steeringWheelAngle == 0) {
    turnGraphic();
  } else if (steeringWheelResetPosSpeed > std::abs(steeringWheelAngle)) {
    // The graphic catches up next frame, from the branch above.
    steeringWheelAngle = 0;
  } else {
    // At 20 a frame, 50 goes to 30, then 10, and the branch above ends it at 0. An angle of
    // exactly 20 comes here and also lands on 0.
    steeringWheelAngle -= std::copysign(steeringWheelResetPosSpeed, steeringWheelAngle);
    turnGraphic();
  }
  InputController::SetValue(world(), _name, steerAxis());
}

void InputSteer::turnGraphic() {
  // Positive angles turn clockwise on screen, as positive UI rotations do.
  if (engine::RectTransform* rect = steeringWheelRect.get()) rect->transform().setEulerAngles({0, 0, steeringWheelAngle});
}

void InputSteer::onDisable() { steeringWheelPressed = false; }
