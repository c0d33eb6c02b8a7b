/*
 * Passes the radius on as size.x, the component the shape builder reads for spheres.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/Fields.h"
namespace engine {

ShapeDesc SphereCollider::shape() const { return {.kind = ShapeDesc::Kind::Sphere, .size = {radius, 0, 0}}; }


void SphereCollider::describe(Fields& f) {
  Collider::describe(f);
  f("radius", radius);
}

}  // namespace engine
