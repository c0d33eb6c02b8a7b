#pragma once
// The driver figure in a cab. Each physics step it turns the cab's steering-wheel model about its
// local y axis to the vehicle's steering input x steerAngle (x and z stay as they were at start),
// and in the animation system's inverse-kinematics pass it pins the figure's limbs to IKPoints:
// the left hand always; the right hand and both feet unless `speed` is -1 or less. With ikActive
// off only the right hand lets go (its weights drop to 0); the other limbs keep the weights they
// had, so a figure switched off mid-drive keeps its left hand and feet where they were pinned.
//
// The figure's Animator sits on the same object, which is somewhere below the vehicle.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/input/IKPointsClass.h"
#include "game/input/IVehicleInput.h"

#include <glm/vec3.hpp>

namespace engine {
class Animator;
}

class DriverController : public engine::Component {
 public:
  // Settings.
  IKPointsClass IKPoints;
  /// The cab's steering-wheel model.
  engine::Ref<engine::Object> steer;
  /// Degrees the model turns at full steering input.
  float steerAngle = 90;
  bool ikActive = true;
  /// -1 or less keeps the right hand and the feet out of the pass.
  float speed = 0;

  // State.
  /// The steering model's working angles, taken from it before the first frame.
  glm::vec3 localEulerAngles{0};

  void onStart() override;
  void onPhysicsStep() override;
  void onIK(int layer) override;
  void describe(engine::Fields& f) override;

 private:
  engine::Ref<engine::Animator> animator;
  engine::Ref<IVehicleInput> controller;
};
