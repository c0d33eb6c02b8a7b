#pragma once
// A capsule collider: `height` is the full length end to end, caps included, along `direction`.
// A height below twice the radius makes a sphere.

#include "engine/physics/RoundCollider.h"

namespace engine {

class CapsuleCollider : public RoundCollider {
 public:
  ShapeDesc shape() const override;
};

}  // namespace engine
