#include "game/machines/MachinesComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/machines/TractorController.h"

void registerMachinesComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<TractorController>("TractorController");
}
