#include "engine/assets/EngineComponents.h"

#include "engine/assets/AssetComponents.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
  // One call per module that has components.
  registerAssetComponents(registry);
}

}  // namespace engine
