#pragma once
// A capsule collider: `height` is the full length end to end, caps included, along `direction`
// (0 X, 1 Y, 2 Z). A height below twice the radius makes a sphere.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeDesc shape() const override;
  void describe(Fields& f) override;
};

}  // namespace engine
