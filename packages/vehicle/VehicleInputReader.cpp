/*
 * Turns axis readings into vehicle inputs in two halves: a static function that holds the driving
 * rules and touches no members, and a physics step that gathers the axes and the speed for it and
 * passes the result on. Enabling looks up the vehicle, starting fills in a driving source if none
 * was set, and sources pass one check before they are kept.
 */
#include "packages/vehicle/VehicleInputReader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "packages/vehicle/Vehicle.h"

#include <algorithm>

namespace vehicle {

namespace {
constexpr float kDeadBand = 0.1f;
}

VehicleInputReader::Inputs VehicleInputReader::decide(float vertical, float horizontal, float jump, float speed) {
  Inputs out;
  out.handbrake = std::clamp(jump, 0.f, 1.f);
  const float forward = std::clamp(vertical, 0.f, 1.f);
  const float reverse = std::clamp(-vertical, 0.f, 1.f);
  // Speed is signed, so standing still and rolling backwards both fail this test. With vertical
  // -0.6, a speed of 5 gives brake 0.6, while 0.05 gives throttle -0.6.
  if (speed > kDeadBand) {
    out.throttle = forward;
    out.brake = reverse;
  } else if (reverse > kDeadBand) {
    out.throttle = -reverse;
  } else if (forward > kDeadBand) {
    // At speed -3, vertical 0.5 brakes with 0.5; once the speed is back to -0.1 or above, the same
    // reading becomes throttle 0.5.
    if (speed < -kDeadBand) out.brake = forward;
    else out.throttle = forward;
  }
  out.steer = horizontal;
  return out;
}

engine::Ref<engine::AxisSource> VehicleInputReader::refTo(engine::AxisSource* source, const char* what) {
  // Null skips the check and ends as an empty Ref, which read() takes as unset.
  if (source && !dynamic_cast<engine::Trackable*>(source)) {
    engine::logError("the {} source of a vehicle input reader must be a component or other Trackable; using Input", what);
    return {};
  }
  return engine::Ref<engine::AxisSource>(source);
}

void VehicleInputReader::setAxisSource(engine::AxisSource* source) { axes_ = refTo(source, "driving axes"); }

void VehicleInputReader::setHandbrakeSource(engine::AxisSource* source) { handbrakeAxes_ = refTo(source, "hand-brake"); }

void VehicleInputReader::describe(engine::Fields& f) {
  f("steerAxis", steerAxis);
  f("throttleAxis", throttleAxis);
  f("handbrakeAxis", handbrakeAxis);
}

void VehicleInputReader::onEnable() {
  vehicle_ = getComponent<Vehicle>();
  if (!vehicle_) engine::logWarning("vehicle input reader on '{}' finds no Vehicle on its object", object().path());
}

void VehicleInputReader::onStart() {
  // A source set earlier wins over the object's own; the hand brake has no such fallback.
  if (!axes_) {
    if (auto* own = getComponent<engine::AxisSource>()) axes_ = refTo(own, "driving axes");
  }
}

float VehicleInputReader::read(const engine::Ref<engine::AxisSource>& source, const std::string& name) {
  // Looked up on each reading, so a source that is gone falls through to Input, and without an
  // Input the axis reads 0.
  if (engine::AxisSource* s = source.get()) return s->axis(name);
  if (engine::Input* input = world().subsystem<engine::Input>()) return input->axis(name);
  return 0;
}

void VehicleInputReader::onPhysicsStep() {
  Vehicle* v = vehicle_.get();
  if (!v) return;
  const float jump = read(handbrakeAxes_, handbrakeAxis);
  const float vertical = read(axes_, throttleAxis);
  const float horizontal = read(axes_, steerAxis);
  const Inputs in = decide(vertical, horizontal, jump, v->speed());
  v->setSteerInput(in.steer);
  v->setThrottleInput(in.throttle);
  v->setBrakeInput(in.brake);
  v->setHandbrakeInput(in.handbrake);
}

}  // namespace vehicle
