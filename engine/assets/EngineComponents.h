#pragma once
// Registers every component the engine offers to scene files, module by module.
//
// Each engine module with components keeps one registration function next to them, named after
// the module and declared in its own header (registerAssetComponents in AssetComponents.h; a
// physics module would add registerPhysicsComponents in engine/physics/PhysicsComponents.h). To
// add a module: write that function, link the module into engine_assets in
// engine/assets/CMakeLists.txt, and call the function from registerEngineComponents.

namespace engine {

class ComponentRegistry;

void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
