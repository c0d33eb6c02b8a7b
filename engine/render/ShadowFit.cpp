#include "engine/render/ShadowFit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How far past the sphere, towards the sun, casters are still caught: a tall tree beside the view.
constexpr float kReachTowardsSun = 60;
// The box is a little wider than the sphere, so the fade at its rim stays outside the slice.
constexpr float kMargin = 1.1f;
// Sun lower than this (the light's downward part) casts nothing.
constexpr float kLowestSun = 0.1f;

}  // namespace

std::optional<FrameSettings::Shadow> fitShadow(const CameraView& camera, float aspect, const FrameSettings::Light& light,
                                               float distance, int mapSize) {
  const float radiance = std::max({light.colour.x, light.colour.y, light.colour.z});
  const float length = glm::length(light.direction);
  if (!(radiance >= kShadowlessLight) || !(length > 0) || mapSize <= 0 || !(distance > 0)) return std::nullopt;
  const glm::vec3 dir = light.direction / length;
  if (!(-dir.y >= kLowestSun)) return std::nullopt;

  // The smallest sphere through the near and far corners of the slice, centred on the view axis.
  const float n = std::max(camera.nearClip, 1e-4f);
  const float f = std::clamp(distance, n * 1.01f, std::max(camera.farClip, n * 1.01f));
  const float t = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float spread = t * t * (1 + aspect * aspect);
  const float nearSq = n * n * spread, farSq = f * f * spread;
  const float along = std::clamp((f * f + farSq - n * n - nearSq) / (2 * (f - n)), n, f);
  const float radius = std::sqrt(std::max((f - along) * (f - along) + farSq, (along - n) * (along - n) + nearSq));
  const glm::vec3 centre = camera.position + camera.forward() * along;

  const float half = radius * kMargin;
  const float texel = 2 * half / static_cast<float>(mapSize);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 turn = glm::lookAtRH(glm::vec3(0), dir, up);
  glm::vec3 c = glm::vec3(turn * glm::vec4(centre, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const glm::mat4 view = glm::translate(glm::mat4(1), -c) * turn;
  // The view looks along the light, so the sun's side is +z: near plane there, far past the sphere.
  const glm::mat4 box = glm::orthoRH_NO(-half, half, -half, half, -(half + kReachTowardsSun), half);

  FrameSettings::Shadow s;
  s.enabled = true;
  s.viewProjection = box * view;
  s.mapSize = mapSize;
  s.texelSize = texel;
  s.depthRange = 2 * half + kReachTowardsSun;
  return s;
}

}  // namespace engine
