#pragma once
// Registers the driver-input components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerInputComponents(engine::ComponentRegistry& registry);
