#pragma once
// The machine controller of a tractor: the holder of the command hooks that the implements
// hitched to it fill (Deattaching, TaskCheckDelegate, ...) and that the gameplay controller's
// machine buttons invoke. Each IMachineActions property reads and writes its field and does
// nothing else, so a hook written through the interface is the field and the other way round.
//
// For now it carries the hooks alone: the horn, the implement lift and the vehicle reference
// come with the rest of the machines. Nothing of it is configured by scene files yet.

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
};
