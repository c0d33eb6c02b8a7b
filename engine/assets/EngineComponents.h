#pragma once
// Registers every component the engine offers to scene files, module by module.
//
// Each engine module with components keeps one registration function next to them, named after
// the module and declared in its own header (registerRenderComponents in
// engine/render/RenderComponents.h, registerUiComponents, registerAudioComponents,
// registerAssetComponents). To add a module (physics: registerPhysicsComponents in
// engine/physics/PhysicsComponents.h): write that function, link the module into engine_assets
// in engine/assets/CMakeLists.txt, and call it from registerEngineComponents.

namespace engine {

class ComponentRegistry;

void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
