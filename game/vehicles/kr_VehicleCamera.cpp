/*
 * Keeps a camera placed around a target object, either trailing it or circling it. onLateUpdate
 * picks the motion by isRotate, which this code sets but does not clear. Trailing, view changes
 * and touch all end in place(), which positions the camera from a heading and a height. The camera
 * then faces the target, so its own yaw gives the heading back on the next frame, and anything
 * else that turns the camera also shifts where it goes next.
 */
#include "game/vehicles/kr_VehicleCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "game/common/Adverts.h"
#include "game/menu/AudioController.h"
#include "game/vehicles/CameraViews.h"

namespace {

// The horizontal direction of a heading (yaw in degrees).
glm::vec3 headingDirection(float yaw) { return engine::angleAxis(yaw, engine::kUp) * engine::kForward; }

const CallTable<kr_VehicleCamera>& callTable() {
  static const CallTable<kr_VehicleCamera> table = [] {
    CallTable<kr_VehicleCamera> t;
    t.add("ChangeCameraView", &kr_VehicleCamera::ChangeCameraView)
        .add("RotateCam", &kr_VehicleCamera::RotateCam)
        .add("TouchCamera", &kr_VehicleCamera::TouchCamera)
        .add("ResetPosition", &kr_VehicleCamera::ResetPosition)
        .add("SetParent", &kr_VehicleCamera::SetParent);
    return t;
  }();
  return table;
}

}  // namespace

// Null covers no target, no CameraViews and an empty list alike, so a non-null result has at least
// one view to index.
const std::vector<CamConfig>* kr_VehicleCamera::targetViews() const {
  engine::Object* t = target.get();
  CameraViews* views = t ? t->getComponent<CameraViews>() : nullptr;
  return views && !views->CamViews.empty() ? &views->CamViews : nullptr;
}

const CamConfig* kr_VehicleCamera::activeView() const {
  if (_viewCounter < 0 || _viewCounter >= static_cast<int>(cam.size())) return nullptr;
  return &cam[static_cast<std::size_t>(_viewCounter)];
}

void kr_VehicleCamera::onStart() {
  tempheight = height;
  engine::Object* t = target.get();
  if (!t) return;
  // From the initial counter of -1 this advance lands on view 0, unlike changeTarget, which
  // advances from 0.
  if (targetViews()) ChangeCameraView();
  _Controller.reset(t->getComponent<IVehicleInput>());
}

void kr_VehicleCamera::changeTarget(engine::Transform* t) {
  if (!t) return;
  // The target must be set first, because targetViews and ChangeCameraView read it.
  target.reset(&t->object());
  _viewCounter = 0;
  if (targetViews()) ChangeCameraView();
  _Controller.reset(t->object().getComponent<IVehicleInput>());
}

void kr_VehicleCamera::ChangeCameraView() {
  Adverts::Interstitial(world());
  const std::vector<CamConfig>* views = targetViews();
  engine::Object* t = target.get();
  if (!views || !t) return;
  cam = *views;
  const int last = static_cast<int>(cam.size()) - 1;
  // With three views the counter runs 0, 1, 2 and back to 0. A counter left too high by a longer
  // list also returns to 0.
  _viewCounter = _viewCounter < last ? _viewCounter + 1 : 0;
  const CamConfig& view = cam[static_cast<std::size_t>(_viewCounter)];
  distance = view.distance;
  height = view.height;
  rotationDamping = view.rotationDamping;
  heightDamping = view.heightDamping;
  if (engine::Object* p = pivot.get()) p->transform().setLocalEulerAngles(view.pivotRotation);

  // Distance and height are already the new view's here, so the camera jumps at once and keeps
  // only its present heading.
  place(*t, transform().eulerAngles().y, t->transform().position().y + height);
  // A view that is not a child passes null, which releases the camera from a parent set by an
  // earlier view.
  transform().setParent(view.isChild ? &t->transform() : nullptr, true);

  if (AudioController* audio = AudioController::instance(world())) audio->PlayOnButtonClick();
}

// The heading direction is horizontal, so `distance` is measured level and the height is set apart
// from it. lookAt comes after the move because it aims from the new position.
void kr_VehicleCamera::place(engine::Object& t, float heading, float y) {
  const glm::vec3 goal = t.transform().position();
  glm::vec3 at = goal - headingDirection(heading) * distance;
  at.y = y;
  transform().setPosition(at);
  transform().lookAt(goal);
}

void kr_VehicleCamera::RotateCam() { isRotate = true; }

void kr_VehicleCamera::onUpdate() {
  if (tapGap > 0) tapGap -= time().deltaTime();
}

void kr_VehicleCamera::onLateUpdate() {
  if (isRotate) RotataAround();
  else SmoothCamera();
}

void kr_VehicleCamera::SmoothCamera() {
  engine::Object* t = target.get();
  if (!t) return;
  if (IVehicleInput* vehicle = _Controller.get()) {
    const float speed = vehicle->speed();
    // Between -1 and 1 the last side is kept, so jitter around standstill does not flip the view.
    // A Rotation other than 0 or 180 matches neither test and stays.
    if (Rotation == 0 && speed < -1) Rotation = 180;
    else if (Rotation == 180 && speed > 1) Rotation = 0;
  }
  const float dt = time().deltaTime();
  const float wantedHeading = t->transform().eulerAngles().y + Rotation;
  const float wantedHeight = t->transform().position().y + height;
  // At damping 3 and a frame of 0.02 s the camera closes 6% of the gap; at damping 0 it keeps its
  // heading.
  const float heading = engine::lerpAngle(transform().eulerAngles().y, wantedHeading, rotationDamping * dt);
  place(*t, heading, engine::lerp(transform().position().y, wantedHeight, heightDamping * dt));
}

void kr_VehicleCamera::RotataAround() {
  engine::Object* t = target.get();
  if (!t) return;
  const glm::vec3 goal = t->transform().position();
  transform().lookAt(goal);
  // A full circle takes 7.2 seconds at 50 degrees a second.
  transform().rotateAround(goal, engine::kUp, kOrbitDegreesPerSecond * time().deltaTime());
}

void kr_VehicleCamera::TouchCamera() {
  engine::Object* t = target.get();
  if (!t) return;
  const engine::Input* input = world().subsystem<engine::Input>();
  const float turn = input ? input->axisValue("Horizontal1") : 0.f;
  const float lift = input ? input->axisValue("Vertical1") : 0.f;
  if (turn != 0) tempRotation += turn * kTouchTurn;
  if (lift != 0) tempheight = engine::clamp(tempheight + lift, height, MaxHeight);
  place(*t, t->transform().eulerAngles().y + tempRotation, t->transform().position().y + tempheight);
}

void kr_VehicleCamera::ResetPosition() {
  // A first tap gives 1. A second after 0.4 s finds 0.6 and reaches 1.6, which resets; after 0.6 s
  // it finds 0.4 and stops at 1.4.
  tapGap += 1;
  if (tapGap >= kDoubleTap) {
    tempRotation = 0;
    tempheight = height;
    tapGap = 0;
  }
}

void kr_VehicleCamera::SetParent() {
  // Without a valid view index the present damping rates stay.
  if (const CamConfig* view = activeView()) {
    rotationDamping = view->rotationDamping;
    heightDamping = view->heightDamping;
  }
}

bool kr_VehicleCamera::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool kr_VehicleCamera::HasCall(std::string_view operation) const { return callTable().has(operation); }

void kr_VehicleCamera::describe(engine::Fields& f) {
  f("target", target);
  f("Rotation", Rotation);
  f("pivot", pivot);
  f("distance", distance);
  f("height", height);
  f("MaxHeight", MaxHeight);
  f("rotationDamping", rotationDamping);
  f("heightDamping", heightDamping);
}
