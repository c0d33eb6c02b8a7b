#pragma once
// Registers the vehicle package's components under their names, so scene files can create them:
// Vehicle and VehicleInputReader. The game calls it with its own registrations (a game class
// derived from Vehicle registers under a name of its own).

namespace engine {
class ComponentRegistry;
}

namespace vehicle {

void registerVehicleComponents(engine::ComponentRegistry& registry);

}  // namespace vehicle
