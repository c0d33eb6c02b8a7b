/*
 * Describes the collider to the physics as a cylinder along `direction`.
 */
#include "engine/physics/CylinderCollider.h"

namespace engine {

ShapeDesc CylinderCollider::shape() const {
  return {.kind = ShapeDesc::Kind::Cylinder, .size = {radius, height, 0}, .axis = direction};
}

}  // namespace engine
