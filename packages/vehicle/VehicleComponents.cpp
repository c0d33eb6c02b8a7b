/*
 * Hands the registry two component types, each with the name string it is registered under, and
 * keeps no state of its own.
 */
#include "packages/vehicle/VehicleComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "packages/vehicle/Vehicle.h"
#include "packages/vehicle/VehicleInputReader.h"

namespace vehicle {

void registerVehicleComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<Vehicle>("Vehicle");
  registry.registerComponent<VehicleInputReader>("VehicleInputReader");
}

}  // namespace vehicle
