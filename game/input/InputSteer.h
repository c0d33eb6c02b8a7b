#pragma once
// The on-screen steering wheel: the player grabs it and turns it with one finger, up to
// steeringWheelMaximumsteerAngle (270) degrees either way; let go, it springs back to the
// centre by steeringWheelResetPosSpeed (20) degrees a frame (per frame, not per second, so a full
// turn comes back in 14 frames whatever the frame rate). Every frame it writes its position to
// InputController under its name ("Horizontal"): angle / maximum, rounded to hundredths with
// halves to the even neighbour in single precision, so -1 full left to +1 full right, clockwise
// positive. It registers like any control but writes its axis directly, without ramps.
//
// The finger's angle is the unsigned angle (0..180 degrees) between the screen's up direction
// and the finger's offset from the wheel's centre. While held, each frame turns the wheel by the
// change of that angle since the last frame: clockwise on the right half of the wheel, the other
// way on the left half, not at all within steeringWheelCenterDeadZoneRadius pixels of the centre
// (the angle is still taken there, so leaving the dead zone does not make the wheel jump).
//
// A finger going down grabs the wheel; only the end of a drag lets it go, so a tap without a drag
// leaves the wheel held at its angle until a later drag ends or the wheel is disabled. The centre
// is taken where the wheel is on screen before the first frame and again at each grab, so a
// resized screen never leaves it stale. The wheel's own rectangle turns with it (clockwise on
// screen for a positive angle).

#include "engine/core/Ref.h"
#include "engine/ui/EventTrigger.h"
#include "game/input/ButtonAxisFields.h"

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
}

/// Of ButtonAxisFields' settings it uses `_name` only; `_axisValue` (1) and `_sensitivity` (0)
/// are there for the control contract.
class InputSteer : public engine::EventTrigger, public ButtonAxisFields {
 public:
  InputSteer() { _axisValue = 1; }

  // Settings.
  float steeringWheelMaximumsteerAngle = 270;
  /// Degrees the wheel returns each frame once let go.
  float steeringWheelResetPosSpeed = 20;
  /// Pixels about the centre in which dragging does not turn the wheel.
  float steeringWheelCenterDeadZoneRadius = 5;

  // State.
  /// Degrees, clockwise positive.
  float steeringWheelAngle = 0;
  /// The finger's angle at the previous event or frame, and at this frame.
  float steeringWheelTempAngle = 0;
  float steeringWheelNewAngle = 0;
  bool steeringWheelPressed = false;
  /// Screen pixels, as pointer events give them.
  glm::vec2 steeringWheelCenter{0};
  glm::vec2 steeringWheelTouchPos{0};
  engine::Ref<engine::RectTransform> steeringWheelRect;

  /// The axis the wheel writes: hundredths of the way to full lock, halves to even.
  float steerAxis() const;
  /// The finger's angle at a screen point.
  float pointerAngle(glm::vec2 screenPoint) const;

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void describe(engine::Fields& f) override;

 private:
  void takeCentre();
  void grab(engine::PointerEvent& e);
  void drag(engine::PointerEvent& e);
  void turnGraphic();
};
