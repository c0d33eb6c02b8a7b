#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the machine controllers, the hitches and the implements for scene files.
void registerMachinesComponents(engine::ComponentRegistry& registry);
