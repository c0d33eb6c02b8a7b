#pragma once
// A transform's local placement as a record, the form files and scripts use: position, rotation
// as Euler angles in degrees (roll Z, then pitch X, then yaw Y; see Math.h) and scale.

#include "engine/reflect/Fields.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine {

class Object;
class Transform;

struct TransformFields {
  glm::vec3 position{0};
  glm::vec3 rotation{0};
  glm::vec3 scale{1};

  void describe(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
  }

  static TransformFields of(const Transform& transform);
  /// Sets the transform's local values. The rotation is set only when it differs from what the
  /// transform already has, so an untouched rotation does not go through Euler angles and back.
  void applyTo(Transform& transform) const;
};

/// Where an object is in the world, as scripts and tests read it (read only: placing goes
/// through the local values above).
struct WorldPlacement {
  glm::vec3 position{0};
  glm::vec3 rotation{0};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};

  void describe(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("forward", forward);
    f("right", right);
    f("up", up);
  }

  static WorldPlacement of(const Transform& transform);
};

/// An object's own state as scripts read and set it: name, tag, layer, active flag (and, read
/// only, whether it is active in the hierarchy).
struct ObjectFields {
  std::string name;
  std::string tag;
  int layer = 0;
  bool active = true;
  bool activeInHierarchy = true;

  void describe(Fields& f) {
    f("name", name);
    f("tag", tag);
    f("layer", layer);
    f("active", active);
    f("activeInHierarchy", activeInHierarchy);
  }

  static ObjectFields of(const Object& object);
  void applyTo(Object& object) const;
};

}  // namespace engine
