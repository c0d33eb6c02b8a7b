#pragma once
// The game's drivable vehicle: the vehicle package's simulation, seen through the game's own
// vehicle contract. The package's standard input reader and the AI driver write the inputs; the
// package consumes them in its physics step, clamped there, and skips the step while the fuel
// has ended. The last-created vehicle (`vehicle::Vehicle::current`) and the maximum speeds are the
// package's.
//
// It is also where the reader on its object takes the driving axes from: the game's registry of
// on-screen controls (InputController::AxisInput), which the desktop's keys and gamepad feed too.

#include "engine/input/AxisSource.h"
#include "game/input/IVehicleInput.h"
#include "packages/vehicle/Vehicle.h"

class DrivableVehicle : public vehicle::Vehicle, public IVehicleInput, public engine::AxisSource {
 public:
  float axis(std::string_view name) override;

  engine::Object& game_Object() const override { return object(); }

  float steerInput() const override { return Vehicle::steerInput(); }
  void steerInput(float value) override { setSteerInput(value); }
  float throttleInput() const override { return Vehicle::throttleInput(); }
  void throttleInput(float value) override { setThrottleInput(value); }
  float brakeInput() const override { return Vehicle::brakeInput(); }
  void brakeInput(float value) override { setBrakeInput(value); }
  float handbrakeInput() const override { return Vehicle::handbrakeInput(); }
  void handbrakeInput(float value) override { setHandbrakeInput(value); }

  bool isFuelEnded() const override { return Vehicle::isFuelEnded(); }
  void isFuelEnded(bool value) override { setFuelEnded(value); }
  bool IsAIActive() const override { return isAIActive_; }
  void IsAIActive(bool value) override { isAIActive_ = value; }

  float speed() const override { return Vehicle::speed(); }
  const vehicle::WheelState* wheelCollider() const override;

 private:
  bool isAIActive_ = false;
};
