/*
 * Generates clips with ClipSynth and measures their samples, so what is checked is length, level,
 * seams and pitch and not a stored recording. Most tests go through the static make() and judge
 * the result with levelOf, wrapsSmoothly or crossingRate; only the sharing test needs a ClipSynth
 * object, for get(). Where a warning is expected, a LogCapture is created before the call that
 * should cause it.
 */
#include "engine/audio/ClipSynth.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Level {
  float peak = 0.0f;
  float rms = 0.0f;
  bool finite = true;
};

Level levelOf(const AudioClip& clip) {
  Level l;
  double sum = 0.0;
  for (float s : clip.samples()) {
    // Tracked apart from the peak because std::max(peak, NaN) keeps the old peak, so a NaN sample
    // would leave no trace there.
    l.finite = l.finite && std::isfinite(s);
    l.peak = std::max(l.peak, std::fabs(s));
    sum += static_cast<double>(s) * s;
  }
  // An empty clip would otherwise divide zero by zero and give NaN.
  l.rms = clip.samples().empty() ? 0.0f : static_cast<float>(std::sqrt(sum / clip.samples().size()));
  return l;
}

// A loop wraps smoothly when, on every channel, the step from its last frame back to its first
// is no bigger than twice the largest step in the frames around the seam: a cut through a
// waveform stands out there, a seamless wrap does not.
::testing::AssertionResult wrapsSmoothly(const AudioClip& clip) {
  constexpr int kAround = 100;
  const int n = clip.frames();
  // The two windows read frames 0 to 100 and n-101 to n-1, so 202 frames is the least that keeps
  // them from overlapping.
  if (n < 2 * kAround + 2) return ::testing::AssertionFailure() << "too short to judge";
  for (int ch = 0; ch < clip.channels(); ++ch) {
    float around = 0.0f;
    for (int i = 0; i < kAround; ++i) {
      around = std::max(around, std::fabs(clip.sample(i + 1, ch) - clip.sample(i, ch)));
      around = std::max(around, std::fabs(clip.sample(n - 1 - i, ch) - clip.sample(n - 2 - i, ch)));
    }
    const float seam = std::fabs(clip.sample(0, ch) - clip.sample(n - 1, ch));
    // A constant clip passes, since 0 > 0 is false. Silence is therefore left to the RMS checks in
    // other tests.
    if (seam > 2.0f * around) {
      return ::testing::AssertionFailure() << "channel " << ch << " jumps " << seam << " at the wrap, where steps"
                                           << " nearby are at most " << around;
    }
  }
  return ::testing::AssertionSuccess();
}

// Rounds instead of truncating, as a float product such as 0.6f times the rate may land just below
// the whole number. Tests compare frame counts exactly, so make() has to agree with this rounding.
int framesOf(float seconds) { return static_cast<int>(std::lround(seconds * AudioClip::kSampleRate)); }

TEST(ClipSynth, EveryRecipeMakesASoundOfItsLength) {
  struct Expected {
    const char* name;
    bool loop;
    int channels;
    float seconds;
  };
  const Expected expected[] = {
      {"click", false, 1, 0.04f},  {"horn", false, 1, 0.6f},     {"engine", true, 1, 1.0f},
      {"plough", true, 1, 2.0f},   {"seeding", true, 1, 2.0f},   {"spraying", true, 1, 2.0f},
      {"celebration", false, 1, 2.0f}, {"music", true, 2, 16.0f},
  };
  // Ties the table to the recipe list: a recipe added without a row here fails the test.
  ASSERT_EQ(ClipSynth::recipes().size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const ClipSynth::Recipe* recipe = ClipSynth::find(e.name);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->loop, e.loop);
    const auto clip = ClipSynth::make(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_EQ(clip->channels(), e.channels);
    EXPECT_EQ(clip->frames(), framesOf(e.seconds));
    const Level level = levelOf(*clip);
    EXPECT_TRUE(level.finite);
    // The RMS floor rejects a clip that is silent or nearly so, and the peak limit below keeps
    // samples within full scale.
    EXPECT_GT(level.rms, 0.02f);
    EXPECT_LE(level.peak, 1.0f);
  }
}

TEST(ClipSynth, LengthParameterIsHonouredWithinTheRecipesRange) {
  struct Case {
    const char* recipe;
    float asked;
    float made;
    bool reported;
  };
  // Lengths inside a recipe's range are kept without a warning. Outside it they move to the
  // nearest limit and are reported: music asked for 60 s is made 20 s long, and engine asked for
  // 0.01 s gets 0.25 s.
  const Case cases[] = {
      {"horn", 1.25f, 1.25f, false},  {"engine", 0.7f, 0.7f, false},  {"music", 12.0f, 12.0f, false},
      {"plough", 3.3f, 3.3f, false},  {"music", 60.0f, 20.0f, true},  {"click", -1.0f, 0.01f, true},
      {"engine", 0.01f, 0.25f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.recipe << " " << c.asked << " s");
    // A fresh capture for each row, so that a warning from an earlier row can't satisfy or spoil
    // this one.
    LogCapture log;
    const auto clip = ClipSynth::make(c.recipe, {.length = c.asked});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), framesOf(c.made));
    EXPECT_EQ(log.contains("length", LogLevel::Warning), c.reported);
    EXPECT_GT(levelOf(*clip).rms, 0.02f);
  }
}

TEST(ClipSynth, LoopsWrapSmoothly) {
  struct Case {
    const char* recipe;
    ClipParams params;
  };
  // Defaults, then lengths and pitches that do not divide evenly into the loop's rhythms.
  const Case cases[] = {
      {"engine", {}},          {"plough", {}},           {"seeding", {}},
      {"spraying", {}},        {"music", {}},            {"engine", {.pitch = 1.37f, .length = 0.73f}},
      {"engine", {.pitch = 0.5f, .length = 2.9f}}, {"plough", {.pitch = 1.5f, .length = 1.1f, .seed = 9}},
      {"seeding", {.pitch = 0.8f, .length = 3.7f}}, {"spraying", {.pitch = 2.0f, .length = 0.55f, .seed = 4}},
      {"music", {.pitch = 1.12f, .length = 13.3f}},
  };
  for (const Case& c : cases) {
    const auto clip = ClipSynth::make(c.recipe, c.params);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(wrapsSmoothly(*clip)) << c.recipe << " pitch " << c.params.pitch << " length " << c.params.length;
  }
}

// Proves that wrapsSmoothly can fail. After 25.71 cycles the sine ends near -0.77 and wraps to 0,
// while its steps are at most about 503 divided by the sample rate, far less than half that jump.
// After 25 whole cycles the seam is just one more ordinary step.
TEST(ClipSynth, SeamCheckCatchesACutWaveform) {
  // 100 Hz for 0.2571 s stops 71% of the way through a cycle; 0.25 s ends on a whole one.
  auto sine = [](float seconds) {
    std::vector<float> s(framesOf(seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * std::sin(6.2831853f * 100.0f * i / AudioClip::kSampleRate);
    return AudioClip("sine", 1, std::move(s));
  };
  EXPECT_FALSE(wrapsSmoothly(sine(0.2571f)));
  EXPECT_TRUE(wrapsSmoothly(sine(0.25f)));
}

TEST(ClipSynth, OneShotsStartAndEndInSilence) {
  for (const ClipSynth::Recipe& r : ClipSynth::recipes()) {
    if (r.loop) continue;
    const auto clip = ClipSynth::make(r.name);
    ASSERT_NE(clip, nullptr);
    // Reading channel 0 is enough because the one-shot recipes are mono, as the table of expected
    // clips requires.
    EXPECT_LT(std::fabs(clip->sample(0, 0)), 1e-3f) << r.name;
    EXPECT_LT(std::fabs(clip->sample(clip->frames() - 1, 0)), 1e-3f) << r.name;
  }
}

TEST(ClipSynth, SameParametersGiveTheSameSamplesAndSeedsVary) {
  for (const char* recipe : {"engine", "plough", "seeding", "spraying", "click"}) {
    const auto a = ClipSynth::make(recipe, {.seed = 3});
    const auto b = ClipSynth::make(recipe, {.seed = 3});
    // Differs from the others in its seed alone, so a recipe that ignored the seed would fail the
    // inequality below.
    const auto c = ClipSynth::make(recipe, {.seed = 4});
    EXPECT_EQ(a->samples(), b->samples()) << recipe;
    EXPECT_NE(a->samples(), c->samples()) << recipe;
  }
}

// Zero crossings per second of the clip: a rough measure of pitch (noise in a sound moves it too),
// enough to tell a parameter that is ignored or inverted from one that works.
double crossingRate(const AudioClip& clip) {
  int crossings = 0;
  for (int i = 1; i < clip.frames(); ++i) {
    // Zero counts as positive, so a passage such as 0.1, 0, -0.1 is one crossing and not two. A
    // pure tone crosses twice per cycle, which doesn't matter as only ratios of rates are used.
    if ((clip.sample(i - 1, 0) < 0.0f) != (clip.sample(i, 0) < 0.0f)) ++crossings;
  }
  return crossings / clip.seconds();
}

TEST(ClipSynth, PitchParameterRaisesTheSound) {
  for (const char* recipe : {"horn", "engine", "music"}) {
    const double normal = crossingRate(*ClipSynth::make(recipe));
    const double raised = crossingRate(*ClipSynth::make(recipe, {.pitch = 2.0f}));
    // Doubling the pitch should give a ratio near 2. An ignored parameter would give 1 and an
    // inverted one about 0.5; the wide band leaves room for noise.
    EXPECT_GT(raised / normal, 1.5) << recipe;
    EXPECT_LT(raised / normal, 3.0) << recipe;
  }
}

TEST(ClipSynth, BadRequestsAreReported) {
  {
    LogCapture log;
    EXPECT_EQ(ClipSynth::make("tractor"), nullptr);
    EXPECT_EQ(ClipSynth::find("tractor"), nullptr);
    EXPECT_TRUE(log.contains("tractor", LogLevel::Warning));
  }
  {
    LogCapture log;
    const auto clip = ClipSynth::make("horn", {.pitch = -3.0f});
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(log.contains("pitch", LogLevel::Warning));
    // A pitch below the range must sound exactly like the minimum, not like the default.
    EXPECT_EQ(clip->samples(), ClipSynth::make("horn", {.pitch = ClipSynth::kMinPitch})->samples());
  }
  {
    LogCapture log;
    // NaN has no nearest limit, so both values fall back to the recipe's defaults, and each is
    // reported under its own name.
    const auto clip = ClipSynth::make("click", {.pitch = std::nanf(""), .length = std::nanf("")});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), ClipSynth::make("click")->samples());
    EXPECT_TRUE(log.contains("pitch", LogLevel::Warning));
    EXPECT_TRUE(log.contains("length", LogLevel::Warning));
  }
}

TEST(ClipSynth, GetSharesOneClipPerRecipeAndParameters) {
  ClipSynth synth;
  const auto a = synth.get("engine");
  // Compares pointers, not samples: a repeated request must return the very same clip.
  EXPECT_EQ(synth.get("engine"), a);
  EXPECT_NE(synth.get("engine", {.pitch = 1.5f}), a);
  EXPECT_NE(synth.get("horn"), a);
  LogCapture log;
  EXPECT_EQ(synth.get("nothing"), nullptr);
  EXPECT_EQ(synth.get("nothing"), nullptr);
  // Both failed lookups must warn; an unknown name isn't reported just once and then passed over
  // in silence.
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const LogCapture::Line& l) { return l.text.find("nothing") != std::string::npos; }),
            2);
}

TEST(ClipSynth, MusicIsStereo) {
  const auto music = ClipSynth::make("music");
  double difference = 0.0;
  // Every seventh frame is enough for an average. Two identical channels would give exactly 0.
  for (int i = 0; i < music->frames(); i += 7) difference += std::fabs(music->sample(i, 0) - music->sample(i, 1));
  EXPECT_GT(difference / (music->frames() / 7), 0.005);
}

}  // namespace
}  // namespace engine
