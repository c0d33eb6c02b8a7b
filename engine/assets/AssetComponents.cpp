/*
 * Puts SpawnOnStart in the registry under the name scene files give as its type.
 */
#include "engine/assets/AssetComponents.h"

#include "engine/assets/SpawnOnStart.h"
#include "engine/reflect/ComponentRegistry.h"

namespace engine {

void registerAssetComponents(ComponentRegistry& registry) { registry.registerComponent<SpawnOnStart>("SpawnOnStart"); }

}  // namespace engine
