#pragma once
// Registers the UI's components with the component registry, so scene files can make them.

namespace engine {

class ComponentRegistry;

void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine
