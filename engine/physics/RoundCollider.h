#pragma once
// What capsules and cylinders share: a radius, a full length `height`, and the local axis the
// length runs along, `direction` (0 X, 1 Y, 2 Z).

#include "engine/physics/Collider.h"

namespace engine {

class RoundCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  void describe(Fields& f) override;
};

}  // namespace engine
