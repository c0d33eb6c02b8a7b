// Texts such as timers and money change every frame, so their layout cost is paid per frame.
// Glyphs are rasterised before timing: the steady state is what matters.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/Font.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

namespace {

const char* kLabel = "金币:   300";
const char* kParagraph =
    "收获完成！<color=red>燃料不足</color>，请返回加油站。Fuel is <color=#FF8800>low</color>, go back to the "
    "station before the trailer is full.";

// Constructed on the first call and then shared by both layout benchmarks, so work cached in the
// font by one run carries over to the next.
engine::Font& font() {
  static engine::Font f = engine::Font::system();
  return f;
}

// Measures the whole of TextLayout::build, since a new layout is made and destroyed in each
// iteration.
void layoutOnce(benchmark::State& state, const char* text, float width) {
  engine::TextBox box{width, 400, 28, engine::HorizontalAlign::Center, engine::VerticalAlign::Middle};
  // Same font, text and box as the timed builds, so the glyphs they ask for have been requested
  // once before the clock starts.
  engine::TextLayout::build(font(), text, {1, 1, 1, 1}, box);
  for (auto _ : state) {
    engine::TextLayout layout = engine::TextLayout::build(font(), text, {1, 1, 1, 1}, box);
    benchmark::DoNotOptimize(layout.quads.data());
  }
}

void BM_LayoutLabel(benchmark::State& state) { layoutOnce(state, kLabel, 400); }
BENCHMARK(BM_LayoutLabel);

void BM_LayoutWrappedParagraph(benchmark::State& state) { layoutOnce(state, kParagraph, 300); }
BENCHMARK(BM_LayoutWrappedParagraph);

// Parses the markup only: no font or box is involved, so this cost can be set against the wrapped
// layout of the same paragraph.
void BM_ParseRichText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::RichText::parse(kParagraph, {1, 1, 1, 1}));
}
BENCHMARK(BM_ParseRichText);

void BM_FormatTimer(benchmark::State& state) {
  float seconds = 0;
  for (auto _ : state) {
    std::string text = engine::NumberFormat::format(seconds, "00");
    benchmark::DoNotOptimize(text.data());
    // Moving the value on keeps the loop from formatting one fixed number.
    seconds += 0.37f;
  }
}
BENCHMARK(BM_FormatTimer);

void BM_FloatText(benchmark::State& state) {
  float value = 0.1f;
  for (auto _ : state) {
    std::string text = engine::NumberFormat::text(value);
    benchmark::DoNotOptimize(text.data());
    value += 1.37f;
  }
}
BENCHMARK(BM_FloatText);

}  // namespace
