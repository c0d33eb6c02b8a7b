#pragma once
// Registers every component of the game with the component registry. Each game folder keeps
// its own register function next to its components; this calls them all.

namespace engine {
class ComponentRegistry;
}

void registerGameComponents(engine::ComponentRegistry& registry);
