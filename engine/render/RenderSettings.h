#pragma once
// The look of a scene that belongs to no single object: ambient light, fog, the sky and the
// sun's shadows. A scene holds one (the first enabled one on an active object counts); without
// one a frame has the default ambient, no fog, no sky, and shadows as the defaults below say.
//
// The sky is a gradient from `skyHorizon` at and below the horizon to `skyTop` overhead, made
// again whenever those colours change; code may set its own sky material instead, which stays
// until the sky settings next change.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <optional>

namespace engine {

class World;

class RenderSettings : public Component {
 public:
  // Settings, configured by scene content.
  Color ambient{0.35f, 0.35f, 0.4f, 1};
  bool fog = false;
  Color fogColour{0.7f, 0.75f, 0.8f, 1};
  /// Linear fog between these distances from the camera.
  float fogStart = 50;
  float fogEnd = 300;
  bool sky = true;
  Color skyTop{0.25f, 0.45f, 0.8f, 1};
  Color skyHorizon{0.7f, 0.8f, 0.92f, 1};
  /// The sun casts shadows (never at night: see ShadowFit).
  bool shadows = true;
  /// How far from the camera the shadows reach; the further, the blurrier they get.
  static constexpr float kShadowDistance = 45;
  float shadowDistance = kShadowDistance;

  /// The sky drawn behind everything, or null when the sky is off.
  const std::shared_ptr<Material>& skyMaterial();
  void setSkyMaterial(std::shared_ptr<Material> material);

  static RenderSettings* find(const World& world);

  void describe(Fields& f) override;

 private:
  struct SkyKey {
    bool sky = false;
    Color top, horizon;
  };
  void refresh();

  std::shared_ptr<Material> skyMaterial_;
  std::optional<SkyKey> built_;
};

}  // namespace engine
