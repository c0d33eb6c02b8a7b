/*
 * Answers axis reads from the InputController registry and hands out the first wheel state, or
 * null while there are none.
 */
#include "game/input/DrivableVehicle.h"

#include "game/input/InputController.h"

float DrivableVehicle::axis(std::string_view name) { return InputController::AxisInput(world(), name); }

const vehicle::WheelState* DrivableVehicle::wheelCollider() const {
  const auto& states = wheelStates();
  return states.empty() ? nullptr : &states.front();
}
