#include "engine/physics/CapsuleCollider.h"

#include "engine/reflect/Fields.h"
namespace engine {

ShapeDesc CapsuleCollider::shape() const {
  return {.kind = ShapeDesc::Kind::Capsule, .size = {radius, height, 0}, .axis = direction};
}


void CapsuleCollider::describe(Fields& f) {
  Collider::describe(f);
  f("radius", radius);
  f("height", height);
  f("direction", direction);
}

}  // namespace engine
