#pragma once
// One view of the follow camera: how far behind and how high, how quickly it turns and climbs
// after the vehicle, the pivot's angles, and whether the camera rides on the vehicle.

#include "engine/reflect/Fields.h"

#include <glm/vec3.hpp>

struct CamConfig {
  float distance = 10;
  float height = 5;
  /// Rate of the turning lerp, per second.
  float rotationDamping = 0;
  /// Rate of the height lerp, per second.
  float heightDamping = 0;
  /// Local Euler angles given to the camera's pivot object.
  glm::vec3 pivotRotation{0};
  /// The camera is attached to the target while this view is active.
  bool isChild = false;

  void describe(engine::Fields& f) {
    f("distance", distance);
    f("height", height);
    f("rotationDamping", rotationDamping);
    f("heightDamping", heightDamping);
    f("pivotRotation", pivotRotation);
    f("isChild", isChild);
  }
};
