#pragma once
// The hook slots of a machine that carries implements (the tractors and the harvester). Hitched
// implements, the fuel system, the harvester and the AI driver fill them; the gameplay controller
// copies them to drive its on-screen machine buttons.
//
// Each accessor hands out the implementer's own field, so reading returns what was last written
// and writing is an assignment (`machine.Deattaching() = detach;`, `.clear()` to set it unset).
// A slot nobody filled reads unset; invokers test a hook before invoking it.

#include "game/input/Delegates.h"

class IMachineActions {
 public:
  virtual ~IMachineActions() = default;

  /// Detaches the hitched implement; filled by the implement at hitching, unset at detaching.
  virtual CommonDelgate& Deattaching() = 0;
  /// Starts or stops the AI driver.
  virtual CommonDelgate& AIDelegate() = 0;
  /// Switches a hitched seeder to its next seed kind.
  virtual CommonDelgate& SeedChangerDelegate() = 0;
  /// Burns one frame's fuel.
  virtual CommonDelgate& FuelDelegate() = 0;
  /// The storage display: what the machine holds (the harvester its grain tank).
  virtual CommonDelgate& StorageAmountDelegate() = 0;
  /// Sounds the machine's horn.
  virtual CommonDelgate& HornDelegate() = 0;
  /// The work toggle of the machine or of its hitched implement: flips the work and returns the
  /// new state (see ForceWork for making a state certain).
  virtual boolReturnDelatage& TaskCheckDelegate() = 0;
};
