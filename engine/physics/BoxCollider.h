#pragma once
// A box collider, centred on `center`, with full edge lengths `size` in the object's local axes.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1};

  ShapeDesc shape() const override;
  void describe(Fields& f) override;
};

}  // namespace engine
