#pragma once
// A cylinder collider with flat ends: `height` is the full length along `direction`.

#include "engine/physics/RoundCollider.h"

namespace engine {

class CylinderCollider : public RoundCollider {
 public:
  ShapeDesc shape() const override;
};

}  // namespace engine
