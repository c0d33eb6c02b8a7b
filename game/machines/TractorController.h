#pragma once
// The machine controller of a tractor: the holder of the command hooks that the implements
// hitched to it fill (Deattaching, TaskCheckDelegate, ...) and that the gameplay controller's
// machine buttons invoke. Each IMachineActions property reads and writes its field and does
// nothing else, so a hook written through the interface is the field and the other way round.
//
// Every frame it burns the fuel of its tank through fuelDelegate while its vehicle's throttle is
// not 0 (BurnFuel). The horn, the implement lift and the kept vehicle reference come with the
// rest of the machines. Nothing of it is configured by scene files yet.

#include "engine/core/Component.h"
#include "game/input/Delegates.h"
#include "game/input/IMachineActions.h"

class TractorController : public engine::Component, public IMachineActions {
 public:
  // The hooks, filled by what is hitched or fitted to the tractor; unset means "not offered".
  CommonDelgate deattaching;
  CommonDelgate aIDelegate;
  CommonDelgate seedChangerDelegate;
  CommonDelgate horndelagete;
  CommonDelgate fuelDelegate;
  CommonDelgate storageAmountDelegate;
  boolReturnDelatage taskCheckDelegate;

  CommonDelgate& Deattaching() override { return deattaching; }
  CommonDelgate& AIDelegate() override { return aIDelegate; }
  CommonDelgate& SeedChangerDelegate() override { return seedChangerDelegate; }
  CommonDelgate& FuelDelegate() override { return fuelDelegate; }
  CommonDelgate& StorageAmountDelegate() override { return storageAmountDelegate; }
  CommonDelgate& HornDelegate() override { return horndelagete; }
  boolReturnDelatage& TaskCheckDelegate() override { return taskCheckDelegate; }

  void onUpdate() override;
};
