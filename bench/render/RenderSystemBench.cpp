#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MakeShape.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace engine;

// A field of square tiles, each its own object with its own plane mesh (as field tiles are, so
// each can be repainted), seen by a camera above one corner; with `mapInterval` above 0, also by
// a map camera looking straight down on it that renders into its texture every that many frames.
struct Field {
  explicit Field(int tiles, bool facingAway, int mapInterval = 0) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(tiles))));
    for (int i = 0; i < tiles; ++i) {
      Object& tile = makeShape(world, MeshShape::plane(4, 4, 2, 2), {0.4f, 0.3f, 0.2f, 1}, "Tile");
      tile.transform().setPosition({static_cast<float>(i % side) * 4.0f, 0, static_cast<float>(i / side) * 4.0f});
    }
    Object& eye = world.createObject("Camera");
    eye.transform().setPosition({-10, 30, -10});
    eye.transform().setEulerAngles({35, facingAway ? 225.0f : 45.0f, 0});
    eye.addComponent<Camera>().farClip = 400;
    world.createObject("Sun").addComponent<Light>();
    if (mapInterval > 0) {
      Object& map = world.createObject("Map");
      map.transform().setPosition({static_cast<float>(side) * 2.0f, 60, static_cast<float>(side) * 2.0f});
      map.transform().setEulerAngles({90, 0, 0});
      Camera& view = map.addComponent<Camera>();
      view.targetWidth = view.targetHeight = 304;
      view.renderInterval = mapInterval;
    }
    world.addSubsystem(system);
    system.render();  // meshes and materials are made on first use, not in the timed frames
  }

  World world;
  HeadlessPlatform platform{1280, 720};
  NullRenderer renderer;
  RenderSystem system{world, renderer, platform};
};

void renderFrames(benchmark::State& state, bool facingAway) {
  Field field(static_cast<int>(state.range(0)), facingAway);
  for (auto _ : state) {
    field.system.render();
    benchmark::DoNotOptimize(field.renderer.stats().meshDraws);
  }
  state.counters["drawn"] = field.system.stats().drawn;
  state.counters["culled"] = field.system.stats().culled;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole field in view: every tile is submitted.
void BM_RenderFieldInView(benchmark::State& state) { renderFrames(state, false); }
BENCHMARK(BM_RenderFieldInView)->Arg(256)->Arg(1024)->Arg(4096);

// The camera turned away: every tile is culled, so this is the cost of looking at them at all.
void BM_RenderFieldBehind(benchmark::State& state) { renderFrames(state, true); }
BENCHMARK(BM_RenderFieldBehind)->Arg(256)->Arg(1024)->Arg(4096);

// The mini-map's share of the render stage: the field seen from above as well, never, every
// frame, or every third frame (as the gameplay scene's map). Run with --benchmark_repetitions to
// compare the medians of the three side by side.
void BM_RenderFieldWithMap(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)), false, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    field.system.render();
    benchmark::DoNotOptimize(field.renderer.stats().meshDraws);
  }
  state.counters["drawn"] = field.system.stats().drawn;
}
BENCHMARK(BM_RenderFieldWithMap)->Args({1024, 0})->Args({1024, 1})->Args({1024, 3});

}  // namespace
