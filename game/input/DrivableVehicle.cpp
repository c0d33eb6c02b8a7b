#include "game/input/DrivableVehicle.h"

const vehicle::WheelState* DrivableVehicle::wheelCollider() const {
  const auto& states = wheelStates();
  return states.empty() ? nullptr : &states.front();
}
