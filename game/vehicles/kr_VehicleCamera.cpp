#include "game/vehicles/kr_VehicleCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "game/common/Adverts.h"
#include "game/menu/AudioController.h"
#include "game/vehicles/CameraViews.h"

namespace {

// The horizontal direction of a heading (yaw in degrees).
glm::vec3 headingDirection(float yaw) { return engine::angleAxis(yaw, engine::kUp) * engine::kForward; }

}  // namespace

const std::vector<CamConfig>* kr_VehicleCamera::targetViews() const {
  engine::Object* t = target.get();
  CameraViews* views = t ? t->getComponent<CameraViews>() : nullptr;
  return views && !views->CamViews.empty() ? &views->CamViews : nullptr;
}

void kr_VehicleCamera::onStart() {
  tempheight = height;
  engine::Object* t = target.get();
  if (!t) return;
  if (targetViews()) ChangeCameraView();
  _Controller.reset(t->getComponent<IVehicleInput>());
}

void kr_VehicleCamera::changeTarget(engine::Transform* t) {
  if (!t) return;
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
  _viewCounter = _viewCounter < last ? _viewCounter + 1 : 0;
  const CamConfig& view = cam[static_cast<std::size_t>(_viewCounter)];
  distance = view.distance;
  height = view.height;
  rotationDamping = view.rotationDamping;
  heightDamping = view.heightDamping;
  if (engine::Object* p = pivot.get()) p->transform().setLocalEulerAngles(view.pivotRotation);

  const glm::vec3 goal = t->transform().position();
  glm::vec3 place = goal - headingDirection(transform().eulerAngles().y) * distance;
  place.y = goal.y + height;
  transform().setPosition(place);
  transform().lookAt(goal);
  transform().setParent(view.isChild ? &t->transform() : nullptr, true);

  if (AudioController* audio = AudioController::instance(world())) audio->PlayOnButtonClick();
}

void kr_VehicleCamera::RotateCam() { isRotate = true; }

void kr_VehicleCamera::onLateUpdate() {
  if (isRotate) RotataAround();
  else SmoothCamera();
}

void kr_VehicleCamera::SmoothCamera() {
  engine::Object* t = target.get();
  if (!t) return;
  if (IVehicleInput* vehicle = _Controller.get()) {
    const float speed = vehicle->speed();
    if (Rotation == 0 && speed < -1) Rotation = 180;
    else if (Rotation == 180 && speed > 1) Rotation = 0;
  }
  const float dt = time().deltaTime();
  const glm::vec3 goal = t->transform().position();
  const float wantedHeading = t->transform().eulerAngles().y + Rotation;
  const float wantedHeight = goal.y + height;
  const float heading = engine::lerpAngle(transform().eulerAngles().y, wantedHeading, rotationDamping * dt);
  const float y = engine::lerp(transform().position().y, wantedHeight, heightDamping * dt);
  glm::vec3 place = goal - headingDirection(heading) * distance;
  place.y = y;
  transform().setPosition(place);
  transform().lookAt(goal);
}

void kr_VehicleCamera::RotataAround() {
  engine::Object* t = target.get();
  if (!t) return;
  const glm::vec3 goal = t->transform().position();
  transform().lookAt(goal);
  transform().rotateAround(goal, engine::kUp, kOrbitDegreesPerSecond * time().deltaTime());
}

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
