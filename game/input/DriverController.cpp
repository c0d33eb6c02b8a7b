/*
 * Turns a steering-wheel model with the vehicle's steering input and pins a figure's limbs to
 * scene points. onStart looks up the animator and the vehicle and saves the model's angles; the
 * physics step rewrites only their y and applies them. The IK pass reads the points afresh each
 * time, so limbs follow points that move with the wheel.
 */
#include "game/input/DriverController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

namespace {

void pin(engine::Animator& animator, engine::AvatarGoal goal, const engine::Ref<engine::Object>& target) {
  const engine::Object* point = target.get();
  // A missing point leaves the goal's position and rotation untouched.
  if (!point) return;
  animator.setIKPosition(goal, point->transform().position());
  animator.setIKRotation(goal, point->transform().rotation());
}

void weigh(engine::Animator& animator, engine::AvatarGoal goal, float weight) {
  animator.setIKPositionWeight(goal, weight);
  animator.setIKRotationWeight(goal, weight);
}

}  // namespace

void DriverController::describe(engine::Fields& f) {
  f("IKPoints", IKPoints);
  f("steer", steer);
  f("steerAngle", steerAngle);
  f("ikActive", ikActive);
  f("speed", speed);
}

void DriverController::onStart() {
  animator.reset(getComponent<engine::Animator>());
  controller.reset(getComponentInParent<IVehicleInput>());
  if (const engine::Object* model = steer.get()) localEulerAngles = model->transform().localEulerAngles();
}

void DriverController::onPhysicsStep() {
  const IVehicleInput* vehicle = controller.get();
  if (!vehicle) return;
  // The angle is set from the input, not added to, so it cannot drift: input -0.5 with steerAngle
  // 90 gives y = -45.
  localEulerAngles.y = vehicle->steerInput() * steerAngle;
  if (engine::Object* model = steer.get()) model->transform().setLocalEulerAngles(localEulerAngles);
}

void DriverController::onIK(int /*layer*/) {
  engine::Animator* a = animator.get();
  if (!a || !a->isActiveAndEnabled()) return;
  using engine::AvatarGoal;
  if (!ikActive) {
    weigh(*a, AvatarGoal::RightHand, 0);
    return;
  }
  for (AvatarGoal goal : {AvatarGoal::RightHand, AvatarGoal::LeftHand, AvatarGoal::RightFoot, AvatarGoal::LeftFoot}) {
    weigh(*a, goal, 1);
  }
  pin(*a, AvatarGoal::LeftHand, IKPoints.leftHand);
  if (speed <= -1) return;
  pin(*a, AvatarGoal::RightHand, IKPoints.rightHand);
  pin(*a, AvatarGoal::RightFoot, IKPoints.rightFoot);
  pin(*a, AvatarGoal::LeftFoot, IKPoints.leftFoot);
}
