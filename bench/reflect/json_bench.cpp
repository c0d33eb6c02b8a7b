// The JSON serializer on the shapes the game stores: a painted surface (one colour per vertex,
// the largest record) and a list of small nested records.

#include "engine/reflect/Fields.h"
#include "engine/reflect/Json.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times JSON conversion of vectors: colours are written and read in separate benchmarks, while
// Tile records go out and back in one. Tile::describe passes its members by reference, so a single
// list of names serves both directions. Inputs are built before the timed loops, and item rates
// count vector elements.
struct Tile {
  int plant = 3;
  bool ploughed = true;
  bool seeded = false;
  float growth = 0.25f;
  engine::Color colour{0.2f, 0.6f, 0.1f, 1};
  glm::vec3 position{1, 0, 2};
  void describe(engine::Fields& f) {
    f("plant", plant);
    f("ploughed", ploughed);
    f("seeded", seeded);
    f("growth", growth);
    f("colour", colour);
    f("position", position);
  }
};

std::vector<engine::Color> surface(std::size_t n) {
  std::vector<engine::Color> out(n);
  // Red and blue change with the index so that the elements differ. Nothing here clamps them: at i
  // = 2000 red is 2 and blue is 0.8.
  for (std::size_t i = 0; i < n; ++i) out[i] = {i * 0.001f, 0.5f, 1 - i * 0.0001f, 1};
  return out;
}

void BM_WriteSurface(benchmark::State& state) {
  const auto colours = surface(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::toJsonText(colours));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteSurface)->Arg(1024)->Arg(16384);

void BM_ReadSurface(benchmark::State& state) {
  const std::string text = engine::toJsonText(surface(static_cast<std::size_t>(state.range(0))));
  // Declared outside the loop, so from the second iteration on the text is read into a vector that
  // has been used before.
  std::vector<engine::Color> back;
  for (auto _ : state) {
    auto error = engine::fromJsonText(text, back);
    benchmark::DoNotOptimize(error);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadSurface)->Arg(1024)->Arg(16384);

void BM_RoundTripTiles(benchmark::State& state) {
  const std::vector<Tile> tiles(static_cast<std::size_t>(state.range(0)));
  std::vector<Tile> back;
  for (auto _ : state) {
    auto error = engine::fromJsonText(engine::toJsonText(tiles), back);
    benchmark::DoNotOptimize(error);
  }
  // A tile counts once here although each iteration both writes and reads it.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoundTripTiles)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
