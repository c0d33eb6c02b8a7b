// Whole frames of the gameplay scene in a 1280 x 720 window, with the sun's shadows and without,
// measured side by side in one run: the world's frame, the present of the frame before, and
// glFinish, so the time the rasteriser spends on the frame counts too (without it llvmpipe's
// threads would draw the frame after the clock stopped). Needs a display:
//
//   LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/default/bench/render/gameplay_frame_bench --benchmark_repetitions=5
//   (one command line)
//
// Frames are timed manually per iteration; compare the medians of the rows. BM_GameplayFrame
// waits for each frame to be drawn before the next begins; BM_GameplayFramePace runs them back
// to back as the game does, and times the pace they come at: the rasteriser draws one frame
// while the next frame's updates run.

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/persist/Settings.h"
#include "engine/platform/Gl.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/persistence/StoredKeys.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60;

// One window for the whole run (the platform allows one), on level 1 with its description put away.
furrow::Session* session(std::string& error) {
  static std::unique_ptr<furrow::Session> s;
  static std::string problem;
  if (s || !problem.empty()) {
    error = problem;
    return s.get();
  }
  engine::Log::setThreshold(engine::LogLevel::Error);
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("furrow_frame_bench_" + std::to_string(std::rand()));
  std::filesystem::create_directories(data);
  furrow::Session::Config config;
  config.dataDir = data.string();
  s = furrow::Session::create(config, problem);
  if (!s) {
    error = "no window: " + problem;
    problem = error;
    return nullptr;
  }
  StoredKeys::CurrentLevel().set(s->settings(), 1);
  StoredKeys::UnlockLevel().createIfAbsent(s->settings());
  StoredKeys::TutorialSystem().set(s->settings(), "1");
  s->world().loadScene("Gameplay");
  for (int i = 0; i < 30; ++i) s->frame(kFrame);
  if (engine::Object* panel = s->world().findPath("Canvas/Description")) panel->setActive(false);
  for (int i = 0; i < 90; ++i) s->frame(kFrame);
  return s.get();
}

// The session with the sun's shadows on or off as the row asks, settled; null (the row skipped)
// without a window.
furrow::Session* settled(benchmark::State& state) {
  std::string error;
  furrow::Session* s = session(error);
  engine::RenderSettings* look = s ? engine::RenderSettings::find(s->world()) : nullptr;
  if (!look) {
    state.SkipWithError(s ? "the gameplay scene has no RenderSettings" : error.c_str());
    return nullptr;
  }
  look->shadows = state.range(0) != 0;
  for (int i = 0; i < 10; ++i) s->frame(kFrame);
  glFinish();
  return s;
}

void count(benchmark::State& state, furrow::Session& s) {
  if (auto* render = s.world().subsystem<engine::RenderSystem>()) {
    state.counters["casters"] = render->stats().shadowCasters;
    state.counters["drawn"] = render->stats().drawn;
  }
}

void BM_GameplayFrame(benchmark::State& state) {
  furrow::Session* s = settled(state);
  if (!s) return;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    s->frame(kFrame);
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  count(state, *s);
}
BENCHMARK(BM_GameplayFrame)->ArgName("shadows")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_GameplayFramePace(benchmark::State& state) {
  furrow::Session* s = settled(state);
  if (!s) return;
  auto last = std::chrono::steady_clock::now();
  for (auto _ : state) {
    s->frame(kFrame);
    const auto now = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  count(state, *s);
}
BENCHMARK(BM_GameplayFramePace)->ArgName("shadows")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
