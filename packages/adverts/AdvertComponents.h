#pragma once

namespace engine {
class ComponentRegistry;
}

namespace adverts {

/// The advert service's components for scene and template files.
void registerAdvertComponents(engine::ComponentRegistry& registry);

}  // namespace adverts
