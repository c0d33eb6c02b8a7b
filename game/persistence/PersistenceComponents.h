#pragma once
// Registers the persistence folder's components, so scene files and templates can make them.

namespace engine {
class ComponentRegistry;
}

void registerPersistenceComponents(engine::ComponentRegistry& registry);
