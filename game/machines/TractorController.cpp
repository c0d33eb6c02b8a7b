#include "game/machines/TractorController.h"

#include "engine/core/Object.h"
#include "game/input/BurnFuel.h"
#include "game/input/IVehicleInput.h"

void TractorController::onUpdate() { BurnFuel(fuelDelegate, getComponent<IVehicleInput>()); }
