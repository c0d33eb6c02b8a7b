/*
 * Works out where a camera's picture goes, when it is due and which camera draws the screen,
 * leaving the ray and projection sums to a CameraView built afresh from the transform on each
 * call. For a texture camera, targetTexture makes or resizes the texture and raises targetRemade_,
 * which renderDue consumes, so targetTexture has to run first for a new texture to get its picture
 * in the same frame.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

glm::ivec2 Camera::targetSize() const {
  return {std::min(targetWidth, Texture::kMaxSize), std::min(targetHeight, Texture::kMaxSize)};
}

std::shared_ptr<Texture> Camera::targetTexture() {
  if (!rendersToTexture()) return nullptr;
  const glm::ivec2 size = targetSize();
  const int w = size.x, h = size.y;
  // The flag is not cleared again, so a camera warns once even if its size changes later.
  if ((w != targetWidth || h != targetHeight) && !warnedSize_) {
    logWarning("Camera on '{}': target size {}x{} is larger than {} a side; rendering at {}x{}", object().path(),
               targetWidth, targetHeight, Texture::kMaxSize, w, h);
    warnedSize_ = true;
  }
  if (!target_) target_ = std::make_shared<Texture>();
  if (target_->width() != w || target_->height() != h) {
    *target_ = Texture::renderTarget(w, h);
    target_->name = object().path() + " picture";
    targetRemade_ = true;
  }
  return target_;
}

bool Camera::renderDue() {
  // With renderInterval 3 the counter reads 1, 2, then 3, and the third call renders; 0 or less
  // passes at once. A remade target skips the increment, and the reset starts a full interval from
  // this frame.
  if (targetRemade_ || ++framesSinceRender_ >= renderInterval) {
    targetRemade_ = false;
    framesSinceRender_ = 0;
    return true;
  }
  return false;
}

float Camera::aspect(float screenAspect) const {
  if (!rendersToTexture()) return screenAspect;
  const glm::ivec2 size = targetSize();
  return static_cast<float>(size.x) / static_cast<float>(size.y);
}

std::optional<glm::vec3> Camera::worldToViewport(const glm::vec3& point, float screenAspect) const {
  return view().worldToViewport(point, aspect(screenAspect));
}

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
  // mainOf does not look at enabled(), so disabled cameras have to go before the call.
  std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
  return mainOf(cameras);
}

Camera* Camera::mainOf(const std::vector<Camera*>& cameras) {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : cameras) {
    if (c->rendersToTexture()) continue;
    // Strictly greater keeps the earlier camera on a tie: depths 0, 2, 2 pick the second.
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
  f("targetWidth", targetWidth);
  f("targetHeight", targetHeight);
  f("renderInterval", renderInterval);
}

}  // namespace engine
