#pragma once
// The fuel tank of a drivable machine. Before its first frame it hands ReduceFuel to the machine
// controller on its object as that machine's FuelDelegate; the machine burns a frame's fuel
// through it every frame its throttle is not 0 (BurnFuel). At 0 or below the tank latches empty
// once: the fuel is set to 0 and both the tank's IsFuelEnded and the vehicle's isFuelEnded are
// set, so the vehicle gets no drive, brakes or steering and rolls to rest on its own colliders.
// Burning on while empty takes the fuel below 0 (the latch does not act again); BuyFuel fills the
// tank and gives the vehicle back its drive.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/input/IVehicleInput.h"

class FuelSystem : public engine::Component {
 public:
  // Settings.
  /// Fuel now; more than maxFuel in the scene is cut down to it before the first frame.
  float startFuel = 100;
  float maxFuel = 100;
  /// Fuel burnt per second of frame time while the machine burns.
  float fuelConsumptionRate = 1;

  // State.
  bool IsFuelEnded = false;

  /// One frame's burn: frame time x fuelConsumptionRate; then UpdateUI.
  void ReduceFuel();
  /// Fills the tank and clears both empty flags.
  void BuyFuel();
  /// Latches the empty tank; run after every change.
  void UpdateUI();

  /// The vehicle on this object, taken before the first frame.
  IVehicleInput* controller() const { return controller_.get(); }

  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  engine::Ref<IVehicleInput> controller_;
};
