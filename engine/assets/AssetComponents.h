#pragma once
// The components engine/assets itself offers to scene files.

namespace engine {

class ComponentRegistry;

void registerAssetComponents(ComponentRegistry& registry);

}  // namespace engine
