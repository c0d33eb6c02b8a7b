/*
 * Adds the shared round dimensions to the fields that Collider describes itself.
 */
#include "engine/physics/RoundCollider.h"

#include "engine/reflect/Fields.h"

namespace engine {

void RoundCollider::describe(Fields& f) {
  Collider::describe(f);
  f("radius", radius);
  f("height", height);
  f("direction", direction);
}

}  // namespace engine
