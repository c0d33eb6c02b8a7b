#pragma once
// Registers the gameplay folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerGameplayComponents(engine::ComponentRegistry& registry);
