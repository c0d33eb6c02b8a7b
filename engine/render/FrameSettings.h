#pragma once
// Everything about a frame that is not a drawn object: camera, background, light, shadow and fog.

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

  /// The sun's shadow map: what the light sees, as a box around the part of the view near the
  /// camera (see ShadowFit). Off, nothing is drawn from the light and nothing is darkened.
  struct Shadow {
    bool enabled = false;
    /// World to the light's clip space (an orthographic box, depth -1..1).
    glm::mat4 viewProjection{1};
    /// Pixels a side.
    int mapSize = 1024;
    /// World units one shadow-map pixel covers, which the receivers' bias scales with.
    float texelSize = 0.05f;
    /// World units from the box's near to its far side, along the light.
    float depthRange = 100;
  };

  CameraView camera;
  glm::vec4 clearColour{0, 0, 0, 1};
  /// Drawn behind everything instead of the clear colour when set; must outlive the frame.
  const Material* sky = nullptr;
  Light light;
  glm::vec3 ambient{0.2f, 0.2f, 0.2f};
  Fog fog;
  Shadow shadow;
};

}  // namespace engine
