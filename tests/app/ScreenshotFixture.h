#pragma once
// Scenes as a person sees them: a 960 × 540 window on a scene under a private Xvfb, its frames
// saved as PNGs in a folder of its own, and colours read as the mean of a small square, so one
// odd pixel of anti-aliasing does not decide. Colours are x, y, z = red, green, blue.

#include "support/RealWindowTest.h"

#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace furrowtest {

inline glm::vec3 patch(const engine::Texture& t, int cx, int cy, int half = 4) {
  glm::vec3 sum(0);
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y) {
    for (int x = cx - half; x <= cx + half; ++x) {
      const glm::vec4 c = t.getPixel(x, y);
      sum += glm::vec3(c.x, c.y, c.z);
      ++n;
    }
  }
  return sum / static_cast<float>(n);
}

class ScreenshotTest : public engine::test::RealWindowTest {
 protected:
  /// A window on `scene` with a fresh store, saving its frames under `folder`.
  void open(const std::string& scene, const std::string& folder) {
    dir_ = std::filesystem::path(testing::TempDir()) / folder;
    std::filesystem::remove_all(dir_);
    furrow::Session::Config config;
    config.dataDir = (dir_ / "data").string();
    config.width = 960;
    config.height = 540;
    session = furrow::Session::create(config, error);
    ASSERT_TRUE(session) << error;
    session->world().loadScene(scene);
  }

  /// Runs 20 frames and reads back the last one, saved as `name`.
  std::optional<engine::Texture> shoot(const std::string& name) {
    for (int i = 0; i < 20; ++i) session->frame(1.0 / 60);
    const std::string file = (dir_ / name).string();
    if (!session->screenshot(file, error)) return std::nullopt;
    return engine::Texture::loadPng(file, &error);
  }

  std::unique_ptr<furrow::Session> session;
  std::string error;

 private:
  std::filesystem::path dir_;
};

}  // namespace furrowtest
