// The AI driver's coverage figure (see tools/aicoverage): for the farm's two fields, with the
// vehicle where driving on offers the AI (4 m outside the north edge, facing in), the share of
// tiles its generated path works at widths of 4 m, of the implements (8 m) and of the harvester's
// header (12 m), at the driver's gap of 4. The time is that of making the path and measuring it;
// the counters carry the figure.
//
//   build/default/bench/world/game_world_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "tools/aicoverage/PathCoverage.h"

#include <benchmark/benchmark.h>

namespace {

struct FarmField {
  aicoverage::Field field;
  aicoverage::Start start;
};

// The farm's fields as the generated scene has them, each entered from its north edge.
const FarmField kFields[] = {
    {{{-24, 0, -34}, {24, 24}, 2}, {{-30, 0.1f, -18}, 180, 4}},
    {{{22, 0, -32}, {30, 20}, 2}, {{14, 0.1f, -18}, 180, 4}},
};

void BM_PathCoverage(benchmark::State& state) {
  const FarmField& f = kFields[state.range(0)];
  const auto width = static_cast<float>(state.range(1));
  aicoverage::Coverage c;
  for (auto _ : state) {
    const auto path = aicoverage::GeneratedPath(f.field, f.start);
    c = aicoverage::PathCoverage(f.field, path, width);
    benchmark::DoNotOptimize(c);
  }
  state.counters["tiles"] = c.tiles;
  state.counters["covered"] = c.covered;
  state.counters["share"] = c.share();
}
BENCHMARK(BM_PathCoverage)->ArgNames({"field", "width"})->ArgsProduct({{0, 1}, {4, 8, 12}});

}  // namespace
