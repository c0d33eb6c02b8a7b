#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the machine controllers for scene files.
void registerMachinesComponents(engine::ComponentRegistry& registry);
