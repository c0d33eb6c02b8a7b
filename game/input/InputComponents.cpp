#include "game/input/InputComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/input/CustomButton.h"
#include "game/input/DrivableVehicle.h"
#include "game/input/InputController.h"
#include "game/input/InputSteer.h"

void registerInputComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<DrivableVehicle>("DrivableVehicle");
  registry.registerComponent<InputController>("InputController");
  registry.registerComponent<CustomButton>("CustomButton");
  registry.registerComponent<InputSteer>("InputSteer");
}
