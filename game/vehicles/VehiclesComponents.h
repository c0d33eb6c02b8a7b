#pragma once
// Registers the vehicles folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerVehiclesComponents(engine::ComponentRegistry& registry);
