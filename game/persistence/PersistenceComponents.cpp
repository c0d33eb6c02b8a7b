/*
 * Binds each persistence component type to the name scene data uses for it, so changing a string
 * here breaks data that still carries the old one.
 */
#include "game/persistence/PersistenceComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/persistence/SaveEntity.h"
#include "game/persistence/SaveItem.h"
#include "game/persistence/SaveNotice.h"
#include "game/persistence/data.h"

void registerPersistenceComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<SaveEntity>("SaveEntity");
  registry.registerComponent<SaveItem>("SaveItem");
  registry.registerComponent<data>("data");
  registry.registerComponent<SaveNotice>("SaveNotice");
}
