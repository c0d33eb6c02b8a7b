#pragma once
// Registers the fields folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerFieldsComponents(engine::ComponentRegistry& registry);
