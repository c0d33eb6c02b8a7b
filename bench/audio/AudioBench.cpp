#include "engine/audio/ClipSynth.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Voice.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::ClipSynth;
using engine::Mixer;
using engine::Voice;

constexpr int kBuffer = 1024;  // what SdlAudioDevice asks for: 23 ms of sound per callback

// A farm in full swing: every voice an engine loop at its own pitch, routed through a group.
void mixVoices(benchmark::State& state, float listener) {
  Mixer mixer;
  mixer.setListenerVolume(listener);
  const auto clip = ClipSynth::make("engine");
  std::vector<Voice> voices;
  for (int i = 0; i < state.range(0); ++i) {
    Voice& v = voices.emplace_back(mixer);
    v.setClip(clip);
    v.setLoop(true);
    v.setPitch(0.8f + 0.01f * i);
    v.setGroup("Effects");
    v.play();
  }
  std::vector<float> out(2 * kBuffer);
  for (auto _ : state) {
    mixer.mix(out.data(), kBuffer);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBuffer);
}

void BM_MixAudibleVoices(benchmark::State& state) { mixVoices(state, 1.0f); }
BENCHMARK(BM_MixAudibleVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

// Paused game: the listener is at 0 and voices only keep time.
void BM_MixSilencedVoices(benchmark::State& state) { mixVoices(state, 0.0f); }
BENCHMARK(BM_MixSilencedVoices)->Arg(64);

void BM_Synthesise(benchmark::State& state, const char* recipe) {
  for (auto _ : state) benchmark::DoNotOptimize(ClipSynth::make(recipe));
}
BENCHMARK_CAPTURE(BM_Synthesise, click, "click")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, horn, "horn")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, engine, "engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, plough, "plough")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, seeding, "seeding")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, spraying, "spraying")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, celebration, "celebration")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, music, "music")->Unit(benchmark::kMillisecond);

}  // namespace
