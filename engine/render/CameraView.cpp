/*
 * Turns a camera's pose and lens into GL matrices, and converts between screen points and world
 * space directly, without those matrices. Both directions use the same clamped field of view as
 * the projection, so picking and labels line up with the drawn picture.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float aspectOf(int width, int height) { return static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1)); }

}  // namespace

glm::mat4 CameraView::viewMatrix() const {
  // The conjugate of a unit quaternion is its inverse, so this undoes the camera's translation
  // first and its rotation second.
  glm::mat4 toCamera = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1), -position);
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * toCamera;
}

glm::mat4 CameraView::projectionMatrix(float aspect) const {
  float nearZ = std::max(nearClip, 1e-4f);
  // Far stays beyond near, since equal planes would make the projection divide by zero.
  float farZ = std::max(farClip, nearZ * 1.001f);
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspectiveRH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearZ, farZ);
}

CameraView::Ray CameraView::screenRay(float x, float y, int width, int height) const {
  float ndcX = 2.0f * x / static_cast<float>(std::max(width, 1)) - 1.0f;
  float ndcY = 1.0f - 2.0f * y / static_cast<float>(std::max(height, 1));
  float t = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // At distance 1 the picture reaches t above and below the centre, about 0.577 for 60 degrees.
  glm::vec3 local(ndcX * t * aspectOf(width, height), ndcY * t, 1.0f);
  return {position, glm::normalize(rotation * local)};
}

std::optional<glm::vec3> CameraView::worldToScreen(const glm::vec3& point, int width, int height) const {
  std::optional<glm::vec3> v = worldToViewport(point, aspectOf(width, height));
  if (!v) return std::nullopt;
  return glm::vec3(v->x * static_cast<float>(width), v->y * static_cast<float>(height), v->z);
}

std::optional<glm::vec3> CameraView::worldToViewport(const glm::vec3& point, float aspect) const {
  glm::vec3 local = glm::conjugate(rotation) * (point - position);
  if (local.z <= 0) return std::nullopt;
  float t = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  float ndcX = local.x / (local.z * t * std::max(aspect, 1e-4f));
  float ndcY = local.y / (local.z * t);
  // With a 90 degree view t is 1, so at aspect 2 the local point (1, 0, 1) has ndcX 0.5 and lands
  // at (0.75, 0.5).
  return glm::vec3((ndcX + 1.0f) * 0.5f, (1.0f - ndcY) * 0.5f, local.z);
}

}  // namespace engine
