#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

namespace engine {

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.fieldOfView = fieldOfView;
  v.nearClip = nearClip;
  v.farClip = farClip;
  return v;
}

CameraView::Ray Camera::screenRay(float x, float y, int width, int height) const {
  return view().screenRay(x, y, width, height);
}

std::optional<glm::vec3> Camera::worldToScreen(const glm::vec3& point, int width, int height) const {
  return view().worldToScreen(point, width, height);
}

Camera* Camera::main(const World& world) {
  std::vector<Camera*> cameras = world.findAll<Camera>();
  std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
  return mainOf(cameras);
}

Camera* Camera::mainOf(const std::vector<Camera*>& cameras) {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : cameras) {
    if (!any || c->depth > any->depth) any = c;
    if (c->object().compareTag(kMainTag) && (!tagged || c->depth > tagged->depth)) tagged = c;
  }
  return tagged ? tagged : any;
}

void Camera::describe(Fields& f) {
  f("fieldOfView", fieldOfView);
  f("nearClip", nearClip);
  f("farClip", farClip);
  f("clearColour", clearColour);
  f("useSky", useSky);
  f("depth", depth);
}

}  // namespace engine
