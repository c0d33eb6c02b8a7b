#pragma once
// A sphere collider. Under a non-uniform scale the largest axis scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ShapeDesc shape() const override;
  void describe(Fields& f) override;
};

}  // namespace engine
