#pragma once
// Registers the market folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerMarketComponents(engine::ComponentRegistry& registry);
