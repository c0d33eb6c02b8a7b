#include "game/input/FuelSystem.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "game/input/IMachineActions.h"

void FuelSystem::describe(engine::Fields& f) {
  f("startFuel", startFuel);
  f("maxFuel", maxFuel);
  f("fuelConsumptionRate", fuelConsumptionRate);
}

void FuelSystem::onStart() {
  // Any machine controller takes it, the tractor's and the harvester's alike.
  if (IMachineActions* machine = getComponent<IMachineActions>()) machine->FuelDelegate().set(*this, [this] { ReduceFuel(); });
  if (startFuel > maxFuel) startFuel = maxFuel;
  controller_.reset(getComponent<IVehicleInput>());
  UpdateUI();
}

void FuelSystem::ReduceFuel() {
  startFuel -= time().deltaTime() * fuelConsumptionRate;
  UpdateUI();
}

void FuelSystem::UpdateUI() {
  if (startFuel > 0 || IsFuelEnded) return;
  startFuel = 0;
  IsFuelEnded = true;
  // Without this an empty tank would never stop the vehicle: the simulation reads only its own flag.
  if (IVehicleInput* vehicle = controller_.get()) vehicle->isFuelEnded(true);
}

void FuelSystem::BuyFuel() {
  IsFuelEnded = false;
  startFuel = maxFuel;
  if (IVehicleInput* vehicle = controller_.get()) vehicle->isFuelEnded(false);
}
