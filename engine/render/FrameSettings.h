#pragma once
// Everything about a frame that is not a drawn object: camera, background, light and fog.

#include "engine/render/CameraView.h"

#include <glm/glm.hpp>

namespace engine {

class Material;

struct FrameSettings {
  struct Light {
    /// The way the light travels (a sun shining straight down is (0, -1, 0)).
    glm::vec3 direction{0, -1, 0};
    glm::vec3 colour{1, 1, 1};
  };
  struct Fog {
    bool enabled = false;
    glm::vec3 colour{0.5f, 0.5f, 0.5f};
    /// Linear between these distances from the camera: none before start, all fog from end on.
    float start = 0;
    float end = 300;
  };

  CameraView camera;
  glm::vec4 clearColour{0, 0, 0, 1};
  /// Drawn behind everything instead of the clear colour when set; must outlive the frame.
  const Material* sky = nullptr;
  Light light;
  glm::vec3 ambient{0.2f, 0.2f, 0.2f};
  Fog fog;
};

}  // namespace engine
