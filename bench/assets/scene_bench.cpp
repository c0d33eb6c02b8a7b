// Building a scene from text (two passes, references resolved by path) and copying a live tree
// (field copies, references re-pointed), by the number of objects.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times two ways of filling a world with the same generated scene: parsing its text, and
// instantiating a tree that is already live. The text from sceneText sets Marker fields under the
// names that Marker::describe lists, and both benchmarks register Marker before loading because
// the text refers to it by that name. Rates count the children and leave out the root.
class Marker : public engine::Component {
 public:
  float weight = 1;
  glm::vec3 offset{0};
  engine::Ref<engine::Object> next;
  void describe(engine::Fields& f) override {
    f("weight", weight);
    f("offset", offset);
    f("next", next);
  }
};

// A root with `n` children, each with a Marker pointing at the following child.
std::string sceneText(int n) {
  std::string children;
  for (int i = 0; i < n; ++i) {
    if (i) children += ",";
    // The modulo closes the references into a ring: with n = 3, C0 names C1, C1 names C2 and C2
    // names C0. A child before the last names one further on in the text.
    children += R"({"name": "C)" + std::to_string(i) + R"(", "transform": {"position": {"x": )" + std::to_string(i) +
                R"(}}, "components": [{"type": "Marker", "fields": {"weight": 2, "next": "Root/C)" +
                std::to_string((i + 1) % n) + R"("}}]})";
  }
  return R"({"objects": [{"name": "Root", "children": [)" + children + "]}]}";
}

void BM_LoadScene(benchmark::State& state) {
  engine::Log::setThreshold(engine::LogLevel::Error);
  engine::AssetLibrary library("/nonexistent");
  library.components().registerComponent<Marker>("Marker");
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh world per iteration keeps loaded scenes from piling up, so its construction and
    // teardown are part of the measured time.
    engine::World world;
    world.addSubsystem(library);
    engine::SceneLoader(world, library).loadSceneText(text, "bench");
    benchmark::DoNotOptimize(world.objects().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CopyTree(benchmark::State& state) {
  engine::AssetLibrary library("/nonexistent");
  library.components().registerComponent<Marker>("Marker");
  engine::World world;
  world.addSubsystem(library);
  engine::SceneLoader(world, library).loadSceneText(sceneText(static_cast<int>(state.range(0))), "bench");
  engine::Object& root = *world.findPath("Root");
  for (auto _ : state) {
    engine::Object* copy = engine::instantiate(root);
    // Only instantiate is on the clock. Destroying the copy and running a frame untimed keeps
    // copies from accumulating between iterations.
    state.PauseTiming();
    world.destroy(*copy);
    world.frame(1.0 / 60);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyTree)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
