/*
 * Binds the store's component classes to name strings that are separate from the C++ names, so
 * renaming a class need not change the string it is registered under.
 */
#include "game/store/StoreComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/store/PlayerSelect.h"
#include "game/store/StoreCamera.h"
#include "game/store/StoreColorSwicter.h"
#include "game/store/StoreManagerAdvance.h"

void registerStoreComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<StoreManagerAdvance>("StoreManagerAdvance");
  registry.registerComponent<StoreCamera>("StoreCamera");
  registry.registerComponent<StoreColorSwicter>("StoreColorSwicter");
  registry.registerComponent<PlayerSelect>("PlayerSelect");
}
