// The rendering components as a scene file configures them, loaded by the scene loader and drawn.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <filesystem>

namespace engine {
namespace {

// Many of these values are asserted in the test below, some of them after a calculation, so change
// both together. The enabled flag of a component stands beside its type, not among its fields.
constexpr const char* kScene = R"({"objects": [
  {"name": "Look", "components": [{"type": "RenderSettings", "fields": {
      "ambient": {"r": 0.3, "g": 0.3, "b": 0.3, "a": 1}, "fog": true, "fogStart": 10, "fogEnd": 90,
      "skyTop": {"r": 0.1, "g": 0.2, "b": 0.9, "a": 1}}}]},
  {"name": "Sun", "transform": {"rotation": {"x": 50, "y": 30, "z": 0}},
   "components": [{"type": "Light", "fields": {"colour": {"r": 1, "g": 0.9, "b": 0.8, "a": 1}, "intensity": 1.5}}]},
  {"name": "Eye", "tag": "MainCamera", "transform": {"position": {"x": 0, "y": 2, "z": -10}},
   "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "farClip": 400, "useSky": false,
                                                "clearColour": {"r": 0, "g": 0, "b": 0, "a": 1}}}]},
  {"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {
      "shape": "box", "size": {"x": 2, "y": 1, "z": 4},
      "materials": [{"colour": {"r": 1, "g": 0, "b": 0, "a": 1}}]}}]},
  {"name": "Spare", "components": [{"type": "MeshRenderer", "enabled": false, "fields": {
      "shape": "cylinder", "radius": 0.4, "height": 0.3, "segments": 12,
      "materials": [{"shader": "unlit", "colour": {"r": 0, "g": 0, "b": 0, "a": 1}}]}}]},
  {"name": "Weather", "components": [{"type": "ParticleSystem", "fields": {"preset": "snow"}}]}
]})";

TEST(RenderComponents, ASceneFileConfiguresAndDrawsThem) {
  // The scene is passed in as text, so no scene file has to exist in this directory.
  const auto dir = std::filesystem::temp_directory_path() / "furrow-render-components";
  AssetLibrary library(dir);
  // The types must be registered before the scene is loaded, because the file refers to components
  // by name.
  registerRenderComponents(library.components());
  for (const char* name : {"MeshRenderer", "Camera", "Light", "RenderSettings", "ParticleSystem"}) {
    EXPECT_TRUE(library.components().find(name)) << name;
  }

  World world;
  HeadlessPlatform platform;
  NullRenderer renderer;
  RenderSystem system(world, renderer, platform);
  world.addSubsystem(system);
  SceneLoader loader(world, library);
  loader.loadSceneText(kScene, "Render.json");
  // The loader collects its errors, so each one is reported with its own text and not just the
  // first.
  for (const LoadError& e : loader.errors()) ADD_FAILURE() << e.text();

  auto* crate = world.findObject("Crate")->getComponent<MeshRenderer>();
  // No frame has run yet, so the mesh has to be available from the shape fields as soon as the
  // scene is loaded.
  ASSERT_TRUE(crate && crate->mesh());
  EXPECT_EQ(crate->meshShape, MeshShape::box({2, 1, 4}));
  EXPECT_EQ(crate->sharedMaterial()->colour, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(world.findObject("Spare")->getComponent<MeshRenderer>()->enabled());
  Camera* eye = Camera::main(world);
  ASSERT_TRUE(eye);
  EXPECT_EQ(eye->object().name(), "Eye");
  EXPECT_FLOAT_EQ(eye->fieldOfView, 50);
  auto* snow = world.findObject("Weather")->getComponent<ParticleSystem>();
  EXPECT_TRUE(snow->isPlaying()) << "plays on enable by default";

  // One frame would be enough for the settings; thirty give the snow time to emit something.
  world.runFrames(30);
  const FrameSettings& s = renderer.lastFrame().settings;
  EXPECT_EQ(s.camera.position, glm::vec3(0, 2, -10));
  EXPECT_FLOAT_EQ(s.camera.farClip, 400);
  // With useSky false the frame falls back on the camera's clear colour, even though
  // RenderSettings describes a sky.
  EXPECT_EQ(s.clearColour, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(s.sky, nullptr) << "the camera asked for no sky";
  // The file gives four components, but the frame takes only red, green and blue.
  EXPECT_EQ(s.ambient, glm::vec3(0.3f));
  EXPECT_TRUE(s.fog.enabled);
  EXPECT_FLOAT_EQ(s.fog.end, 90);
  // The light reaches the frame as colour times intensity: (1, 0.9, 0.8) * 1.5 = (1.5, 1.35, 1.2).
  // The product is rounded, so it is compared within a tolerance, while values passed through
  // unchanged can be compared exactly.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(s.light.colour, glm::vec3(1.5f, 1.35f, 1.2f), 1e-5f)));
  // Only the crate counts here. The snow is counted apart, as the one particle batch checked next.
  EXPECT_EQ(system.stats().drawn, 1) << "the disabled renderer is left out";
  EXPECT_EQ(renderer.stats().particleBatches, 1u);
  EXPECT_GT(snow->particleCount(), 0u);
}

}  // namespace
}  // namespace engine
