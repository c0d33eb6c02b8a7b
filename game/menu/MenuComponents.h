#pragma once
// Registers the menu folder's components, so scene files can make them.

namespace engine {
class ComponentRegistry;
}

void registerMenuComponents(engine::ComponentRegistry& registry);
