#include "engine/physics/SphereCollider.h"

namespace engine {

ShapeDesc SphereCollider::shape() const { return {.kind = ShapeDesc::Kind::Sphere, .size = {radius, 0, 0}}; }

}  // namespace engine
