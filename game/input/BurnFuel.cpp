/*
 * Gates the fuel hook on a non-zero throttle, so reversing burns too.
 */
#include "game/input/BurnFuel.h"

#include "game/input/IVehicleInput.h"

void BurnFuel(const CommonDelgate& fuelDelegate, const IVehicleInput* vehicle) {
  if (vehicle && vehicle->throttleInput() != 0 && fuelDelegate) fuelDelegate();
}
