#pragma once
// A stand-in for a driven vehicle: its inputs and signed speed are plain fields the test sets
// and reads, so the component under test (a towed body, a machine, the AI driver) is all that runs.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/input/IVehicleInput.h"

namespace gametest {

class FakeVehicle : public engine::Component, public IVehicleInput {
 public:
  float steer = 0, throttle = 0, brake = 0, handbrake = 0, signedSpeed = 0;
  bool fuelEnded = false, aiActive = false;

  engine::Object& game_Object() const override { return object(); }
  float steerInput() const override { return steer; }
  void steerInput(float v) override { steer = v; }
  float throttleInput() const override { return throttle; }
  void throttleInput(float v) override { throttle = v; }
  float brakeInput() const override { return brake; }
  void brakeInput(float v) override { brake = v; }
  float handbrakeInput() const override { return handbrake; }
  void handbrakeInput(float v) override { handbrake = v; }
  bool isFuelEnded() const override { return fuelEnded; }
  void isFuelEnded(bool v) override { fuelEnded = v; }
  bool IsAIActive() const override { return aiActive; }
  void IsAIActive(bool v) override { aiActive = v; }
  float speed() const override { return signedSpeed; }
  const vehicle::WheelState* wheelCollider() const override { return nullptr; }
};

}  // namespace gametest
