/*
 * Turns a light's settings and its object's orientation into the direction and strength used for
 * shading, and picks which light counts.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

glm::vec3 Light::radiance() const { return glm::vec3(colour.r, colour.g, colour.b) * intensity; }

Light* Light::main(const World& world) {
  for (Light* l : world.findAll<Light>()) {
    if (l->enabled()) return l;
  }
  // Callers must handle null, since a world may have no enabled light.
  return nullptr;
}

void Light::describe(Fields& f) {
  f("colour", colour);
  f("intensity", intensity);
}

}  // namespace engine
