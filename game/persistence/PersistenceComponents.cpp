#include "game/persistence/PersistenceComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/persistence/SaveNotice.h"

void registerPersistenceComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<SaveNotice>("SaveNotice");
}
