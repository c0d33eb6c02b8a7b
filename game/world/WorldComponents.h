#pragma once
// Registers the world folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerWorldComponents(engine::ComponentRegistry& registry);
