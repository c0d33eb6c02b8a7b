#include "engine/render/CameraView.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

glm::vec3 toNdc(const CameraView& cam, float aspect, const glm::vec3& p) {
  glm::vec4 clip = cam.projectionMatrix(aspect) * cam.viewMatrix() * glm::vec4(p, 1);
  return glm::vec3(clip) / clip.w;
}

TEST(CameraView, ForwardIsPlusZAndPlusXIsOnTheRight) {
  CameraView cam;
  // GL sees what is in front of the camera with a negative eye-space z.
  EXPECT_LT((cam.viewMatrix() * glm::vec4(0, 0, 5, 1)).z, 0);
  glm::vec3 centre = toNdc(cam, 16.0f / 9, {0, 0, 5});
  EXPECT_NEAR(centre.x, 0, 1e-6f);
  EXPECT_NEAR(centre.y, 0, 1e-6f);
  EXPECT_TRUE(centre.z > -1 && centre.z < 1);
  EXPECT_GT(toNdc(cam, 16.0f / 9, {1, 0, 5}).x, 0);
  EXPECT_GT(toNdc(cam, 16.0f / 9, {0, 1, 5}).y, 0);
  EXPECT_GT(toNdc(cam, 1, {0, 0, 2000}).z, 1) << "beyond the far plane";

  // Turned 90 degrees about Y, the camera looks along +X and +Z falls on its left.
  cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(glm::distance(cam.forward(), glm::vec3(1, 0, 0)), 0, 1e-6f);
  EXPECT_LT(toNdc(cam, 1, {5, 0, 1}).x, 0);
}

// Picking and drawing must agree: the pixel worldToScreen names is where the GL matrices put the
// point, and the ray through that pixel passes through the point.
TEST(CameraView, ScreenMappingAgreesWithTheMatrices) {
  CameraView cam;
  cam.position = {3, 2, -4};
  cam.rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
  cam.fieldOfView = 50;
  const int w = 1280, h = 720;
  for (glm::vec3 p : {glm::vec3(4, 1, 3), glm::vec3(6, 0, 6), glm::vec3(2, 3, 1)}) {
    std::optional<glm::vec3> s = cam.worldToScreen(p, w, h);
    ASSERT_TRUE(s);
    glm::vec3 ndc = toNdc(cam, static_cast<float>(w) / h, p);
    EXPECT_NEAR(s->x, (ndc.x + 1) * 0.5f * w, 1e-2f);
    EXPECT_NEAR(s->y, (1 - ndc.y) * 0.5f * h, 1e-2f) << "pixel rows count from the top";

    CameraView::Ray ray = cam.screenRay(s->x, s->y, w, h);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    glm::vec3 towards = glm::normalize(p - cam.position);
    EXPECT_NEAR(glm::dot(ray.direction, towards), 1, 1e-5f);
  }
  EXPECT_FALSE(cam.worldToScreen(cam.position - cam.forward(), w, h)) << "behind the camera";
}

}  // namespace
}  // namespace engine
