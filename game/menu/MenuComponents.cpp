/*
 * Ties the names that scene files use for the sound, menu and privacy policy components to the
 * classes built for them.
 */
#include "game/menu/MenuComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/menu/AudioController.h"
#include "game/menu/MenuManager.h"
#include "game/menu/PrivacyPolicy.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<AudioController>("AudioController");
  registry.registerComponent<MenuManager>("MenuManager");
  registry.registerComponent<PrivacyPolicy>("PrivacyPolicy");
}
