#pragma once
// Registers the persistence folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerPersistenceComponents(engine::ComponentRegistry& registry);
