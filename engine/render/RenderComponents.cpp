/*
 * Ties each rendering component type to the name that scene files use for it. The strings are
 * independent of the class names, so a class can be renamed freely, while changing a string breaks
 * scenes that use it.
 */
#include "engine/render/RenderComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
  registry.registerComponent<MeshRenderer>("MeshRenderer");
  registry.registerComponent<Camera>("Camera");
  registry.registerComponent<FollowCamera>("FollowCamera");
  registry.registerComponent<Light>("Light");
  registry.registerComponent<RenderSettings>("RenderSettings");
  registry.registerComponent<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
