#pragma once
// Registers the shared helpers' components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerCommonComponents(engine::ComponentRegistry& registry);
