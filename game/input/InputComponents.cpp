/*
 * Ties the driver-input component types to the names scene files use for them. It has to run
 * before a scene with these names is loaded. The strings are separate from the class names, so
 * renaming a class leaves scenes working as long as its string stays the same.
 */
#include "game/input/InputComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/input/CustomButton.h"
#include "game/input/DragInput.h"
#include "game/input/DriverController.h"
#include "game/input/DrivableVehicle.h"
#include "game/input/FuelSystem.h"
#include "game/input/HandlesController.h"
#include "game/input/InputController.h"
#include "game/input/InputSteer.h"
#include "game/input/MouseLook.h"
#include "game/input/kr_PInput.h"

// AxisValue and IKPointsClass are plain structs held inside components, so they have no entry.
void registerInputComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<DrivableVehicle>("DrivableVehicle");
  registry.registerComponent<InputController>("InputController");
  registry.registerComponent<CustomButton>("CustomButton");
  registry.registerComponent<InputSteer>("InputSteer");
  registry.registerComponent<FuelSystem>("FuelSystem");
  registry.registerComponent<DriverController>("DriverController");
  registry.registerComponent<HandlesController>("HandlesController");
  registry.registerComponent<DragInput>("DragInput");
  registry.registerComponent<MouseLook>("MouseLook");
  registry.registerComponent<kr_PInput>("kr_PInput");
}
