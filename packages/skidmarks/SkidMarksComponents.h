#pragma once

namespace engine {
class ComponentRegistry;
}

namespace skidmarks {

/// The skid-mark strips' component for scene and template files.
void registerSkidMarksComponents(engine::ComponentRegistry& registry);

}  // namespace skidmarks
