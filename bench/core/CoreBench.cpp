// What the world's own bookkeeping costs: tearing down many objects, destroying a few in a big
// world, and calling one hook on many components, against a plain virtual call over the same
// components. Each figure is meant to be read next to its neighbour in the same run.

#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

struct Counter : Component {
  int* count = nullptr;
  void onUpdate() override { ++*count; }
};

struct Quiet : Component {};

// 16,384 objects with a component each, as roots or under one root, then the world torn down.
void TearDown(benchmark::State& state) {
  const bool asRoots = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    Object& top = world->createObject("Top");
    for (int i = 0; i < 16384; ++i) {
      Object& o = world->createObject("O", asRoots ? nullptr : &top.transform());
      o.addComponent<Quiet>();
    }
    state.ResumeTiming();
    world->destroyAll();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel(asRoots ? "16384 roots" : "16384 under one root");
}
BENCHMARK(TearDown)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A frame of a 10,000-object world, with and without 100 of its objects destroyed in it.
void FrameOf10k(benchmark::State& state) {
  const int destroyed = static_cast<int>(state.range(0));
  World world;
  std::vector<Object*> objects;
  for (int i = 0; i < 10000; ++i) {
    Object& o = world.createObject("O");
    o.addComponent<Quiet>();
    objects.push_back(&o);
  }
  world.runFrames(2);
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < destroyed; ++i) world.destroy(*objects[(next + static_cast<std::size_t>(i)) % objects.size()]);
    world.frame(1.0 / 60);
    state.PauseTiming();
    for (int i = 0; i < destroyed; ++i) {
      Object& o = world.createObject("O");
      o.addComponent<Quiet>();
      objects[(next + static_cast<std::size_t>(i)) % objects.size()] = &o;
    }
    next = (next + static_cast<std::size_t>(destroyed)) % objects.size();
    state.ResumeTiming();
  }
  state.SetLabel(destroyed ? "100 of them destroyed" : "nothing destroyed");
}
BENCHMARK(FrameOf10k)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// 10,000 components that override onUpdate, each on its own object.
struct Counters {
  int count = 0;
  World world;
  std::vector<Component*> all;
  Counters() {
    for (int i = 0; i < 10000; ++i) {
      auto& c = world.createObject("O").addComponent<Counter>();
      c.count = &count;
      all.push_back(&c);
    }
  }
};

// A frame over them, against a raw virtual loop over the same components.
void UpdateFrame(benchmark::State& state) {
  Counters c;
  c.world.time().setTimeScale(0);  // no physics steps: the frame is its hook passes
  c.world.runFrames(2);
  for (auto _ : state) c.world.frame(1.0 / 60);
  benchmark::DoNotOptimize(c.count);
}
BENCHMARK(UpdateFrame)->Unit(benchmark::kMicrosecond);

void RawVirtualLoop(benchmark::State& state) {
  Counters c;
  for (auto _ : state) {
    for (Component* each : c.all) each->onUpdate();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(c.count);
}
BENCHMARK(RawVirtualLoop)->Unit(benchmark::kMicrosecond);

// A frame over 10,000 components that override no hook, and one over no components at all.
void QuietFrame(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i) world.createObject("O").addComponent<Quiet>();
  world.time().setTimeScale(0);
  world.runFrames(2);
  for (auto _ : state) world.frame(1.0 / 60);
}
BENCHMARK(QuietFrame)->Arg(10000)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
