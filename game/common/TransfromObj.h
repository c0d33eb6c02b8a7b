#pragma once
// A snapshot of a scene object's placement in the world: position and Euler angles in degrees.
// Notification::GetTransformValues takes one and SetTransformValues applies it; the record store
// keeps it as JSON {"position": {x, y, z}, "rotation": {x, y, z}}.

#include "engine/reflect/Fields.h"

#include <glm/vec3.hpp>

struct TransfromObj {
  glm::vec3 position{0};
  /// World Euler angles in degrees, each in [0, 360).
  glm::vec3 rotation{0};

  void describe(engine::Fields& f) {
    f("position", position);
    f("rotation", rotation);
  }
};
