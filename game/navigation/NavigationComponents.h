#pragma once
// Registers the navigation folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerNavigationComponents(engine::ComponentRegistry& registry);
