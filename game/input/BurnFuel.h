#pragma once
// The machines' side of the fuel contract: a machine controller calls this once per frame, from
// its frame hook, so the tank (FuelSystem) on the same object burns a frame's fuel while the
// vehicle is driven. Throttle, not speed, decides: pushing against a wall burns fuel, coasting
// does not, and an empty tank keeps burning below 0 for as long as the throttle is held.

#include "game/input/Delegates.h"

class IVehicleInput;

/// Invokes `fuelDelegate` when `vehicle` exists and its throttle is not 0; an unset hook (no
/// tank on the machine) is not invoked.
void BurnFuel(const CommonDelgate& fuelDelegate, const IVehicleInput* vehicle);
