/*
 * Turns the world into a frame: render() gathers the live components, sets up light, fog and
 * camera, then submits the due texture views, the main view and the overlays in that order.
 * Presenting is a separate step, which leaves a gap in which capture() can read the pixels.
 * Meshes, materials and targets reach the renderer as references or raw pointers, so keptAlive_
 * owns them until the next render().
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Sharp enough at a phone's size for a tractor's wheels, and cheap enough for a software rasteriser.
constexpr int kShadowMapSize = 1024;
// How far along the light a caster's shadow is looked for in the view: casters whose shadow
// cannot reach the view stay out of the shadow pass.
constexpr float kShadowReach = 30;

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

bool anyMaterial(const std::vector<std::shared_ptr<Material>>& materials) {
  return std::any_of(materials.begin(), materials.end(), [](const auto& m) { return m != nullptr; });
}

}  // namespace

RenderSystem::RenderSystem(World& world, Renderer& renderer, Platform& platform)
    : world_(world), renderer_(renderer), platform_(platform) {}

void RenderSystem::render() {
  // An earlier frame still waiting to be shown goes out now, before keptAlive_ releases what it
  // drew and framePresented_ is reset.
  if (showPreviousFirst_ && drewFrame_ && !framePresented_) present();
  keptAlive_.clear();
  stats_ = {};
  framePresented_ = false;
  const int width = platform_.width(), height = platform_.height();
  // A surface with no area would divide by zero, so it counts as square.
  const float aspect = width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;

  gather();
  settings_ = FrameSettings{};
  RenderSettings* look = look_;
  if (look) {
    settings_.ambient = rgb(look->ambient);
    settings_.fog.enabled = look->fog;
    settings_.fog.colour = rgb(look->fogColour);
    settings_.fog.start = look->fogStart;
    settings_.fog.end = look->fogEnd;
  }
  if (Light* light = light_) {
    settings_.light.direction = light->direction();
    settings_.light.colour = light->radiance();
  } else {
    // Set explicitly, so a scene without a light does not take on whatever light FrameSettings
    // starts with.
    settings_.light.colour = glm::vec3(0);
  }
  // Copied before the main camera and its shadow are filled in, so texture views share the
  // ambient, fog and light but not a shadow map fitted to another view.
  const FrameSettings shared = settings_;
  Camera* camera = Camera::mainOf(cameras_);
  if (camera) {
    seenFrom(*camera, settings_);
    // Needs the camera from seenFrom() and the light set above.
    fitShadows(aspect);
  }

  renderer_.begin(settings_);
  // Texture views go ahead of the main view, which may show their textures.
  for (Camera* c : cameras_) {
    if (!c->rendersToTexture()) continue;
    std::shared_ptr<Texture> target = c->targetTexture();
    if (!c->renderDue()) continue;
    FrameSettings view = shared;
    seenFrom(*c, view);
    renderer_.beginTarget(*target, view);
    drawScene(view.camera, c->aspect(aspect), false);
    drawParticles();
    renderer_.endTarget();
    keptAlive_.push_back(std::move(target));
    ++stats_.targetViews;
  }
  if (camera) {
    drawScene(settings_.camera, aspect, true);
    drawParticles();
  }
  // While this is set, addOverlay() and removeOverlay() leave the size of overlays_ alone, so a
  // callback may add overlays or remove any, itself included, without upsetting the loop. An
  // overlay added during the run first draws in the next frame.
  runningOverlays_ = true;
  for (const Pass& pass : overlays_) {
    if (!pass.removed) pass.draw(renderer_);
  }
  runningOverlays_ = false;
  std::erase_if(overlays_, [](const Pass& p) { return p.removed; });
  for (Pass& pass : addedDuringRun_) {
    // One that was added and removed within the same run never enters the list.
    if (!pass.removed) insert(std::move(pass));
  }
  addedDuringRun_.clear();
  renderer_.end();
  drewFrame_ = true;
}

// Fills in what differs per view. settings.sky is a raw pointer, so the material is also put in
// keptAlive_; a camera that skips the sky leaves the field as it was.
void RenderSystem::seenFrom(Camera& camera, FrameSettings& settings) {
  settings.camera = camera.view();
  settings.clearColour = toVec4(camera.clearColour);
  RenderSettings* look = look_;
  if (camera.useSky && look) {
    const std::shared_ptr<Material>& sky = look->skyMaterial();
    settings.sky = sky.get();
    if (sky) keptAlive_.push_back(sky);
  }
}

// Sorts the enabled components of active objects in one pass over the world. The first light and
// the first RenderSettings found win, so object order decides between several. The lists hold raw
// pointers and are rebuilt for each frame, because components may be gone by the next one.
void RenderSystem::gather() {
  renderers_.clear();
  particleSystems_.clear();
  cameras_.clear();
  light_ = nullptr;
  look_ = nullptr;
  for (const auto& object : world_.objects()) {
    if (!object->alive() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      Component* c = component.get();
      if (!c->alive() || !c->enabled()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
        renderers_.push_back(r);
      } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
        particleSystems_.push_back(p);
      } else if (auto* camera = dynamic_cast<Camera*>(c)) {
        cameras_.push_back(camera);
      } else if (auto* light = dynamic_cast<Light*>(c)) {
        if (!light_) light_ = light;
      } else if (auto* look = dynamic_cast<RenderSettings*>(c)) {
        if (!look_) look_ = look;
      }
    }
  }
}

// Without a RenderSettings, shadows are on at the default distance. When they are off, no light
// exists or no fit is found, settings_.shadow stays as it was and drawScene() checks its enabled
// flag.
void RenderSystem::fitShadows(float aspect) {
  const bool wanted = look_ ? look_->shadows : true;
  const float distance = look_ ? look_->shadowDistance : RenderSettings::kShadowDistance;
  if (!wanted || !light_) return;
  if (std::optional<FrameSettings::Shadow> s = fitShadow(settings_.camera, aspect, settings_.light, distance, kShadowMapSize)) {
    settings_.shadow = *s;
  }
}

// Tests each mesh's bounding sphere against the view and, for the main view, against the light's
// volume, then draws it, casts its shadow, does both or skips it.
void RenderSystem::drawScene(const CameraView& camera, float aspect, bool shadows) {
  const Frustum frustum(camera, aspect);
  const std::optional<Frustum> sun = shadows && settings_.shadow.enabled
                                         ? std::optional<Frustum>(settings_.shadow.viewProjection)
                                         : std::nullopt;
  // Sweeping the sphere along the light finds casters outside the view whose shadow falls into it.
  // With light straight down the sweep is (0, -30, 0), so an object 20 units above the visible
  // region still casts, while a small one 50 above does not.
  const glm::vec3 shadowSweep = sun ? glm::normalize(settings_.light.direction) * kShadowReach : glm::vec3(0);
  for (MeshRenderer* r : renderers_) {
    const std::shared_ptr<Mesh>& mesh = r->mesh();
    const std::vector<std::shared_ptr<Material>>& materials = r->sharedMaterials();
    if (!mesh) continue;
    if (!anyMaterial(materials)) {
      // The flag lives on the component, so it warns once and not every frame.
      if (!r->warnedNoMaterial_) logWarning("MeshRenderer on '{}' has no material; nothing is drawn", r->object().path());
      r->warnedNoMaterial_ = true;
      continue;
    }
    const BoundingSphere bounds = r->worldBounds();
    const bool seen = frustum.intersects(bounds);
    const bool casts = sun && r->castShadows && sun->intersects(bounds) &&
                       (seen || frustum.intersectsSwept(bounds, shadowSweep));
    // Counts meshes outside the view even if they still cast, so one mesh can appear in both
    // culled and shadowCasters.
    if (!seen) ++stats_.culled;
    if (!seen && !casts) continue;
    const glm::mat4 world = r->meshToWorld();
    if (casts) {
      renderer_.drawShadowCaster(*mesh, materials, world);
      ++stats_.shadowCasters;
    }
    if (seen) {
      renderer_.draw(*mesh, materials, world, r->receiveShadows);
      ++stats_.drawn;
    }
    keptAlive_.push_back(mesh);
    for (const auto& m : materials) {
      if (m) keptAlive_.push_back(m);
    }
  }
}

void RenderSystem::drawParticles() {
  for (ParticleSystem* p : particleSystems_) {
    // One buffer serves every system, so the renderer must take what it needs before
    // drawParticles() returns.
    billboards_.clear();
    p->emitter().appendBillboards(billboards_);
    if (billboards_.empty()) continue;
    renderer_.drawParticles(billboards_, p->material.get());
    if (p->material) keptAlive_.push_back(p->material);
    ++stats_.particleSystems;
  }
}

// Keeps overlays_ sorted by order, with equal orders in the sequence they were added: into 0, 10,
// 10 a new 10 goes last and a 5 goes second.
void RenderSystem::insert(Pass pass) {
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), pass.order,
                             [](int order, const Pass& p) { return order < p.order; });
  overlays_.insert(at, std::move(pass));
}

int RenderSystem::addOverlay(Overlay overlay, int order) {
  if (!overlay) {
    logWarning("RenderSystem::addOverlay given an empty callable; ignored");
    return 0;
  }
  Pass pass{nextOverlayId_++, order, std::move(overlay)};
  // Read now, because pass is moved from below.
  const int id = pass.id;
  if (runningOverlays_) {
    addedDuringRun_.push_back(std::move(pass));
  } else {
    insert(std::move(pass));
  }
  return id;
}

void RenderSystem::removeOverlay(int id) {
  for (auto* list : {&overlays_, &addedDuringRun_}) {
    for (Pass& p : *list) {
      // Only marked, since the pass may be the one running, and erasing it would destroy its
      // callable in mid-call.
      if (p.id == id) p.removed = true;
    }
  }
  // Outside a run addedDuringRun_ is empty, so only overlays_ needs sweeping.
  if (!runningOverlays_) std::erase_if(overlays_, [](const Pass& p) { return p.removed; });
}

void RenderSystem::present() {
  platform_.present();
  framePresented_ = true;
}

// Works only between render(), which clears framePresented_, and present(), which sets it. On
// failure it returns nothing and puts the reason in error.
std::optional<Texture> RenderSystem::capture(std::string& error) {
  if (!drewFrame_) {
    error = "no frame has been drawn yet";
    return std::nullopt;
  }
  if (framePresented_) {
    error = "the last frame was already presented; capture it after World::frame and before present()";
    return std::nullopt;
  }
  std::optional<Texture> shot = renderer_.screenshot();
  if (!shot) error = "this renderer keeps no pixels (headless runs have no screenshots)";
  return shot;
}

bool RenderSystem::screenshot(const std::string& path, std::string& error) {
  std::optional<Texture> shot = capture(error);
  if (!shot) {
    logWarning("screenshot '{}' not taken: {}", path, error);
    return false;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // The error_code form keeps a failed creation from throwing; the save that follows decides the
  // result.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return shot->savePng(path, &error);
}

}  // namespace engine
