/*
 * Yaw and pitch are kept as running totals, and each frame the local rotation is rebuilt from the
 * starting rotation and those totals. Nothing is added to the current rotation, so the limits hold
 * and rounding errors do not pile up in it.
 */
#include "game/input/MouseLook.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "game/input/DragInput.h"

void MouseLook::describe(engine::Fields& f) {
  f("axes", axes);
  f("sensitivityX", sensitivityX);
  f("sensitivityY", sensitivityY);
  f("minimumX", minimumX);
  f("maximumX", maximumX);
  f("minimumY", minimumY);
  f("maximumY", maximumY);
}

float MouseLook::ClampAngle(float angle, float min, float max) {
  // With limits of -360 and 360, 370 becomes 10 and -370 becomes -10. With a maximum of 60, 70 has
  // no full turn to lose and is cut to 60.
  return engine::clamp(engine::remainder(angle, 360), min, max);
}

void MouseLook::onStart() { originalRotation = transform().localRotation(); }

void MouseLook::onUpdate() {
  const float drag = DragInput::inputMove;
  glm::quat turn{1, 0, 0, 0};
  if (axes != RotationAxes::MouseY) {
    rotationX = ClampAngle(rotationX + drag * sensitivityX, minimumX, maximumX);
    turn = turn * engine::angleAxis(rotationX, engine::kUp);
  }
  if (axes != RotationAxes::MouseX) {
    // The two-angle mode pitches by the pointer's vertical movement, the pitch-only mode by the drag.
    float pitch = drag;
    if (axes == RotationAxes::MouseXAndY) {
      const engine::Input* input = world().subsystem<engine::Input>();
      pitch = input ? input->axisValue("Mouse Y") : 0.f;
    }
    rotationY = ClampAngle(rotationY + pitch * sensitivityY, minimumY, maximumY);
    // The pitch stands to the right of the yaw, so it tilts about the right axis as the yaw has
    // already turned it.
    turn = turn * engine::angleAxis(-rotationY, engine::kRight);
  }
  transform().setLocalRotation(originalRotation * turn);
}
