#pragma once
// Registers the rendering components under their names, so scene files can create them:
// MeshRenderer, Camera, Light, RenderSettings, ParticleSystem.

namespace engine {

class ComponentRegistry;

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
