/*
 * Gives the full edge lengths as the shape, unhalved, and lists them after the base fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/Fields.h"
namespace engine {

ShapeDesc BoxCollider::shape() const { return {.kind = ShapeDesc::Kind::Box, .size = size}; }


void BoxCollider::describe(Fields& f) {
  Collider::describe(f);
  f("size", size);
}

}  // namespace engine
