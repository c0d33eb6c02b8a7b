#include "game/menu/MenuComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/menu/AudioController.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<AudioController>("AudioController");
}
