#pragma once
// A cylinder collider with flat ends: `height` is the full length along `direction` (0 X, 1 Y, 2 Z).

#include "engine/physics/Collider.h"

namespace engine {

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeDesc shape() const override;
  void describe(Fields& f) override;
};

}  // namespace engine
