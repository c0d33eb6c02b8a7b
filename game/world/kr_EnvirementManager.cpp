/*
 * Builds four shared materials and loads four landscape textures once in onCreate, then restyles
 * the road and verges by writing textures and colour straight into those live materials. onStart
 * and onUpdate use the materials made there, so onCreate has to run first. onUpdate applies the
 * landscape chosen by EnvirementName again on each call, so a change of that field takes effect at
 * the next update without any switching step.
 */
#include "game/world/kr_EnvirementManager.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/RenderSettings.h"

namespace {
constexpr float kSnowRoadGrey = 0.55f;
constexpr float kForestRoadGrey = 0.4f;

// Does nothing when the reference yields no object, so a scene may leave out any of the landscape
// objects.
void show(const engine::Ref<engine::Object>& o, bool visible) {
  if (engine::Object* target = o.get()) target->setActive(visible);
}
}  // namespace

// The settings' own fields are described into the same set as texture, tiling and renderers, not
// under a nested key. The material is left out because make() builds it.
void kr_EnvirementManager::SharedMaterial::describe(engine::Fields& f) {
  settings.describe(f);
  f("texture", texture);
  f("tiling", tiling);
  f("renderers", renderers);
}

std::shared_ptr<engine::Texture> kr_EnvirementManager::load(const engine::AssetRef& ref) const {
  // An empty reference means "no texture" and stays silent; a missing library or a failed asset
  // check is logged with the object's path.
  if (ref.empty()) return nullptr;
  const engine::AssetLibrary* library = world().subsystem<engine::AssetLibrary>();
  if (!library) {
    engine::logError("{}: no asset folder to read '{}' from", object().path(), ref.path);
    return nullptr;
  }
  if (auto problem = library->checkAsset(ref.path)) {
    engine::logError("{}: texture '{}': {}", object().path(), ref.path, *problem);
    return nullptr;
  }
  std::optional<engine::Texture> read = engine::Texture::loadPng((library->dir() / ref.path).string());
  if (!read) return nullptr;
  read->name = ref.path;
  return std::make_shared<engine::Texture>(std::move(*read));
}

// A problem in the settings is only a warning: the material is still filled in and handed out, so
// settings.make has to return one even then. Listed renderers that no longer resolve are skipped.
void kr_EnvirementManager::make(SharedMaterial& m) const {
  std::string problem;
  m.material = m.settings.make(problem);
  if (!problem.empty()) engine::logWarning("{}: {}", object().path(), problem);
  m.material->texture = load(m.texture);
  m.material->textureScale = m.tiling;
  for (const auto& r : m.renderers) {
    if (engine::MeshRenderer* renderer = r.get()) renderer->setSharedMaterial(m.material);
  }
}

void kr_EnvirementManager::onCreate() {
  for (SharedMaterial* m : {&SnowSkyBox, &ForestSkyBox, &RoadSides, &Road}) make(*m);
  snowTexture_ = load(SnowTexture);
  snowRoadTexture_ = load(SnowRoadTexture);
  forestRoadTexture_ = load(ForestRoadTexture);
  forestSideTexture_ = load(ForestSideTexture);
}

void kr_EnvirementManager::onStart() {
  show(SnowFall, false);
  if (engine::RenderSettings* look = engine::RenderSettings::find(world())) look->setSkyMaterial(SnowSkyBox.material);
  else engine::logWarning("{}: the scene has no RenderSettings, so the sky stays as it is", object().path());
}

// Needs the Road and RoadSides materials from onCreate. A texture that failed to load is null
// here, and assigning it leaves the material without a texture rather than with the previous
// landscape's.
void kr_EnvirementManager::dress(const std::shared_ptr<engine::Texture>& road, float roadGrey,
                                 const std::shared_ptr<engine::Texture>& sides) {
  Road.material->texture = road;
  Road.material->colour = glm::vec4(roadGrey, roadGrey, roadGrey, 1);
  RoadSides.material->texture = sides;
}

void kr_EnvirementManager::onUpdate() {
  switch (EnvirementName) {
    case kr_EName::Snow:
      show(SnowFall, true);
      dress(snowRoadTexture_, kSnowRoadGrey, snowTexture_);
      show(SnowEnvirementEelemets, true);
      show(ForestEnvirementElements, false);
      break;
    case kr_EName::Forest:
      dress(forestRoadTexture_, kForestRoadGrey, forestSideTexture_);
      show(ForestEnvirementElements, true);
      show(SnowFall, false);
      break;
  }
}

void kr_EnvirementManager::hideSnowEniverment() { show(SnowFall, false); }

void kr_EnvirementManager::onDisable() { engine::logInfo("script was removed"); }

void kr_EnvirementManager::describe(engine::Fields& f) {
  f("EnvirementName", EnvirementName);
  f("SnowSkyBox", SnowSkyBox);
  f("ForestSkyBox", ForestSkyBox);
  f("RoadSides", RoadSides);
  f("Road", Road);
  f("SnowTexture", SnowTexture);
  f("SnowRoadTexture", SnowRoadTexture);
  f("ForestRoadTexture", ForestRoadTexture);
  f("ForestSideTexture", ForestSideTexture);
  f("SnowEnvirementEelemets", SnowEnvirementEelemets);
  f("SnowFall", SnowFall);
  f("ForestEnvirementElements", ForestEnvirementElements);
}
