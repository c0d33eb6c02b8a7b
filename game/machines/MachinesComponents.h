#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the machine controllers and the hitches for scene files.
void registerMachinesComponents(engine::ComponentRegistry& registry);
