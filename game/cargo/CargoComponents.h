#pragma once
// Registers the cargo folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerCargoComponents(engine::ComponentRegistry& registry);
