#include "engine/physics/BoxCollider.h"

namespace engine {

ShapeDesc BoxCollider::shape() const { return {.kind = ShapeDesc::Kind::Box, .size = size}; }

}  // namespace engine
