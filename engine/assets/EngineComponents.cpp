/*
 * Hands one registry to the modules' registration functions in turn. It must run before scene
 * files are loaded, since the loader reports and skips a component type the registry does not
 * know.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
  // One call per module that has components.
  registerAnimComponents(registry);
  registerPhysicsComponents(registry);
  registerRenderComponents(registry);
  registerUiComponents(registry);
  registerAudioComponents(registry);
  registerAssetComponents(registry);
}

}  // namespace engine
