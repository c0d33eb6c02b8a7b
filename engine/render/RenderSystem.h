#pragma once
// Draws the world at the rendering stage of the frame: the main camera's view (see Camera) with
// the scene's light (Light) and look (RenderSettings), every enabled MeshRenderer on an active
// object at its world placement, the particle systems, then the overlays other modules add (the
// UI's 2D quads), and ends the frame. The app shows it afterwards with present(), or the next
// render() does (showPreviousFrameFirst).
//
//   engine::RenderSystem render(world, renderer, platform);  // GlRenderer in a window,
//   world.addSubsystem(render);                               // NullRenderer headless
//   for (;;) { world.frame(dt); render.present(); }
//
// Cameras that render into textures (Camera::targetWidth) each draw the same scene into their own
// texture first, on the frames they are due (Camera::renderInterval), with the scene's light and
// look and their own view, so the overlays (a UI that shows the picture) see it drawn in the same
// frame.
//
// Renderers whose bounding sphere lies wholly outside the camera's view (behind it, past the far
// clip, off to a side) are not submitted for the screen. While the sun casts shadows (see
// ShadowFit and RenderSettings), renderers that cast them and lie in the sun's box go into the
// shadow map whether or not they are in view. Without a main camera only the overlays are drawn, on
// the clear colour. Meshes and materials drawn in a frame are kept alive until the next frame
// begins, so an overlay that replaces one cannot leave the renderer pointing at freed data.
//
// With showPreviousFrameFirst, a frame is shown as the next frame's rendering begins instead of
// by the app: the renderer starts drawing each frame as soon as it is submitted, so a renderer
// that draws on other threads (a software rasteriser) draws it while the next frame's updates
// run, and a frame can still be captured until then.

#include "engine/core/Subsystem.h"
#include "engine/render/Billboard.h"
#include "engine/render/FrameSettings.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Platform;
class RenderSettings;
class Renderer;
class World;

class RenderSystem : public Subsystem {
 public:
  using Overlay = std::function<void(Renderer&)>;

  /// Counts of the last frame drawn.
  struct Stats {
    int drawn = 0;   ///< MeshRenderers submitted, over every view
    int culled = 0;  ///< MeshRenderers outside a view, over every view
    int shadowCasters = 0;  ///< MeshRenderers drawn into the screen's shadow map
    int particleSystems = 0;
    int targetViews = 0;  ///< cameras drawn into their textures
  };

  /// All three must outlive the system (and remove it from the world before they go).
  RenderSystem(World& world, Renderer& renderer, Platform& platform);

  void render() override;

  /// Adds a pass drawn over the 3D scene in each frame, before the frame ends: lower `order`
  /// first, equal orders in the order added. Returns an id for removeOverlay. An overlay added
  /// or removed while overlays run takes effect from the next frame.
  int addOverlay(Overlay overlay, int order = 0);
  void removeOverlay(int id);

  /// Shows the frame just drawn (the platform's present()); screenshots must be taken before it.
  void present();
  /// Shows a frame not yet shown at the start of the next render() (see above); off by default.
  void showPreviousFrameFirst(bool on) { showPreviousFirst_ = on; }

  /// Writes the last frame drawn to a PNG file, making its folder if needed. False, with `error`
  /// saying why, when there is no frame yet, it was already presented, or the renderer draws no
  /// pixels (headless runs).
  bool screenshot(const std::string& path, std::string& error);
  /// The last frame drawn as an image, rows top first; nothing (with `error`) as above.
  std::optional<Texture> capture(std::string& error);

  /// The settings the last frame was drawn with.
  const FrameSettings& lastSettings() const { return settings_; }
  const Stats& stats() const { return stats_; }
  Renderer& renderer() const { return renderer_; }
  Platform& platform() const { return platform_; }

 private:
  struct Pass {
    int id;
    int order;
    Overlay draw;
    bool removed = false;
  };
  void insert(Pass pass);
  /// Sorts the enabled components on active objects into the lists below in one pass.
  void gather();
  /// Fills the camera's part of a view's settings: where it is seen from and its background.
  void seenFrom(Camera& camera, FrameSettings& settings);
  void fitShadows(float aspect);
  /// Submits what `camera` sees; with `shadows`, also the casters of the screen's shadow map.
  void drawScene(const CameraView& camera, float aspect, bool shadows);
  void drawParticles();

  World& world_;
  Renderer& renderer_;
  Platform& platform_;
  FrameSettings settings_;
  Stats stats_;
  std::vector<Pass> overlays_;
  int nextOverlayId_ = 1;
  bool runningOverlays_ = false;
  std::vector<Pass> addedDuringRun_;
  std::vector<std::shared_ptr<const void>> keptAlive_;
  std::vector<Billboard> billboards_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Camera*> cameras_;
  Light* light_ = nullptr;
  RenderSettings* look_ = nullptr;
  bool framePresented_ = false;
  bool drewFrame_ = false;
  bool showPreviousFirst_ = false;
};

}  // namespace engine
