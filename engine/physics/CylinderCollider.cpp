#include "engine/physics/CylinderCollider.h"

#include "engine/reflect/Fields.h"
namespace engine {

ShapeDesc CylinderCollider::shape() const {
  return {.kind = ShapeDesc::Kind::Cylinder, .size = {radius, height, 0}, .axis = direction};
}


void CylinderCollider::describe(Fields& f) {
  Collider::describe(f);
  f("radius", radius);
  f("height", height);
  f("direction", direction);
}

}  // namespace engine
