#pragma once
// The seven hook slots of a machine controller as plain public fields: each IMachineActions
// property reads and writes its own field and does nothing else, so a hook written through the
// interface is the field and the other way round. The tractor's and the harvester's controllers
// are built on it; who fills which slot is theirs to say.

#include "game/input/Delegates.h"
#include "game/input/IMachineActions.h"

class MachineHooks : public IMachineActions {
 public:
  // Unset means "not offered".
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
};
