#include "game/input/InputComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/input/DrivableVehicle.h"

void registerInputComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<DrivableVehicle>("DrivableVehicle");
}
