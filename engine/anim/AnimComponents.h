#pragma once

namespace engine {

class ComponentRegistry;

/// The animation module's components for scene and template files.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace engine
