#pragma once
// Turns its object by the drag areas' `inputMove` (DragInput) and, in the two-angle mode, by the
// engine's "Mouse Y" axis: yaw about the object's up axis, pitch about its right axis, both on top
// of the local rotation it had before its first frame.
//
// Each angle is kept as the remainder of its division by 360 (the sign of the angle kept), then
// clamped to its limits; so with limits of -360 and 360 the yaw never clamps but wraps.

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

class MouseLook : public engine::Component {
 public:
  enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  // Settings.
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15;
  float sensitivityY = 15;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -60;
  float maximumY = 60;

  // State.
  float rotationX = 0;
  float rotationY = 0;
  glm::quat originalRotation{1, 0, 0, 0};

  /// The angle's remainder of 360, clamped to min..max.
  static float ClampAngle(float angle, float min, float max);

  void onStart() override;
  void onUpdate() override;
  void describe(engine::Fields& f) override;
};
