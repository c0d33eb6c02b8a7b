/*
 * Packs the radius into x and the full height into y, leaving z zero.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ShapeDesc CapsuleCollider::shape() const {
  return {.kind = ShapeDesc::Kind::Capsule, .size = {radius, height, 0}, .axis = direction};
}

}  // namespace engine
