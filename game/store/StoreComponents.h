#pragma once
// Registers the store folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerStoreComponents(engine::ComponentRegistry& registry);
