/*
 * Judges the mixer mostly by the samples it renders, so group gains, clip positions and clamping
 * are checked where they would be heard. The fixture supplies a mixer with a small group tree,
 * steady() adds looping voices of constant level, and settledLevel() mixes past any gain glide and
 * reads one sample, so expected values are plain products and sums. Mixing moves the clips on as
 * well as the gains, which matters wherever a test looks at time or position. Table tests that
 * need untouched faders or clocks build their own mixer for each row. The last test mixes on a
 * second thread while the first one changes everything.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/Decibels.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

#include "engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

namespace engine {
namespace {

using test::constantClip;
using test::mixFrames;
using test::rampClip;

// The layout the game's content uses: music under "Music", everything else under "Effects", with
// a further group below Effects to show that a parameter reaches child groups.
class MixerTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a half-built layout. UI gets no
  // parameter of its own, so when otherVolume changes its level, the change has come down from
  // Effects.
  void SetUp() override {
    ASSERT_TRUE(mixer.addGroup("UI", "Effects"));
    ASSERT_TRUE(mixer.exposeParameter("bgVolume", "Music"));
    ASSERT_TRUE(mixer.exposeParameter("otherVolume", "Effects"));
  }

  // A voice holding a constant 0.5 in `group`, playing looped.
  Voice steady(std::string_view group, float value = 0.5f) {
    Voice v(mixer);
    // The clip goes in before play(), because changing the clip stops a voice. Looping keeps the
    // voice sounding however many frames a test mixes.
    v.setClip(constantClip(value, 4096));
    v.setLoop(true);
    EXPECT_TRUE(v.setGroup(group));
    v.play();
    return v;
  }

  // The left sample of the last frame of a buffer long enough for gain glides to settle.
  float settledLevel() {
    // Samples are interleaved left and right, so the last frame's left one sits at size() - 2. The
    // call also advances each playing voice by twice kRampFrames.
    const std::vector<float> out = mixFrames(mixer, 2 * Mixer::kRampFrames);
    return out[out.size() - 2];
  }

  // Being a fixture member, it outlives the voices that test bodies hold as locals; MixerLifetime
  // covers the opposite order.
  Mixer mixer;
};

TEST_F(MixerTest, StartsWithTheStandardGroups) {
  for (const char* name : {"Master", "Music", "Effects"}) {
    EXPECT_TRUE(mixer.hasGroup(name)) << name;
    EXPECT_FLOAT_EQ(mixer.chainGain(name), 1.0f) << name;
  }
}

TEST_F(MixerTest, ParameterSetsTheGainOfItsGroupAndTheGroupsBelow) {
  struct Case {
    const char* parameter;
    float db;
    // Expected linear gains, 10^(db/20): -20 dB gives 0.1 and -6.0206 dB gives 0.5. UI follows
    // Effects in each row because its own gain stays at 1.
    float music, effects, ui;
  };
  const Case cases[] = {
      {"otherVolume", -6.0206f, 1.0f, 0.5f, 0.5f},
      {"otherVolume", -80.0f, 1.0f, 0.0f, 0.0f},
      {"otherVolume", 0.0f, 1.0f, 1.0f, 1.0f},
      {"bgVolume", -80.0f, 0.0f, 1.0f, 1.0f},
      {"bgVolume", -20.0f, 0.1f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // A fresh mixer for each row, so a fader moved by one row cannot colour the next.
    Mixer m;
    ASSERT_TRUE(m.addGroup("UI", "Effects"));
    ASSERT_TRUE(m.exposeParameter("bgVolume", "Music"));
    ASSERT_TRUE(m.exposeParameter("otherVolume", "Effects"));
    ASSERT_TRUE(m.setFloat(c.parameter, c.db));
    SCOPED_TRACE(::testing::Message() << c.parameter << " = " << c.db);
    EXPECT_NEAR(m.chainGain("Music"), c.music, 1e-4f);
    EXPECT_NEAR(m.chainGain("Effects"), c.effects, 1e-4f);
    EXPECT_NEAR(m.chainGain("UI"), c.ui, 1e-4f);
    EXPECT_FLOAT_EQ(m.chainGain("Master"), 1.0f);
    // A start value that no row uses, so a getFloat() that succeeds without writing would be
    // noticed.
    float back = 1234.0f;
    ASSERT_TRUE(m.getFloat(c.parameter, back));
    EXPECT_FLOAT_EQ(back, c.db);
  }
}

TEST_F(MixerTest, GroupGainsReachTheMix) {
  Voice music = steady("Music");
  Voice click = steady("UI");
  ASSERT_TRUE(mixer.setFloat("bgVolume", -80.0f));
  ASSERT_TRUE(mixer.setFloat("otherVolume", -6.0206f));
  // Only the click is left, at half its 0.5.
  EXPECT_NEAR(settledLevel(), 0.25f, 1e-4f);

  // Master multiplies what its groups deliver: 0.5 from the clip, 0.5 from Effects and 0.5 here
  // make 0.125.
  ASSERT_TRUE(mixer.setGroupVolume("Master", -6.0206f));
  EXPECT_NEAR(settledLevel(), 0.125f, 1e-4f);

  // Voice volume is one more factor. Music now gives 0.5 * 0.5 * 0.5 through the halved Master,
  // 0.125, and adds to the click's 0.125.
  music.setVolume(0.5f);
  ASSERT_TRUE(mixer.setFloat("bgVolume", 0.0f));
  EXPECT_NEAR(settledLevel(), 0.125f + 0.125f, 1e-4f);
}

TEST_F(MixerTest, LevelsAreClampedToTheMixersRange) {
  ASSERT_TRUE(mixer.setFloat("otherVolume", 40.0f));
  float db = 0.0f;
  ASSERT_TRUE(mixer.getFloat("otherVolume", db));
  EXPECT_FLOAT_EQ(db, kMaxDb);
  ASSERT_TRUE(mixer.setFloat("otherVolume", -300.0f));
  ASSERT_TRUE(mixer.getFloat("otherVolume", db));
  EXPECT_FLOAT_EQ(db, kSilenceDb);

  // Captured only from here on, so the warning looked for below cannot stem from the two clamped
  // calls above.
  LogCapture log;
  // NaN has no nearest bound to clamp to, so it is refused and the level set before it stays in
  // force.
  EXPECT_FALSE(mixer.setFloat("otherVolume", std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(mixer.getFloat("otherVolume", db));
  EXPECT_FLOAT_EQ(db, kSilenceDb);
  EXPECT_TRUE(log.contains("otherVolume", LogLevel::Warning));
}

TEST_F(MixerTest, UnknownParameterIsReportedFalse) {
  LogCapture log;
  EXPECT_FALSE(mixer.setFloat("masterVolume", -10.0f));
  // On failure getFloat() must leave the caller's variable alone, so a default put there
  // beforehand survives.
  float db = 42.0f;
  EXPECT_FALSE(mixer.getFloat("masterVolume", db));
  EXPECT_FLOAT_EQ(db, 42.0f);
  EXPECT_TRUE(log.contains("masterVolume", LogLevel::Warning));
  // Nothing else moved.
  for (const char* group : {"Master", "Music", "Effects", "UI"}) EXPECT_FLOAT_EQ(mixer.chainGain(group), 1.0f);
}

TEST_F(MixerTest, BadLayoutIsRefusedWithAReason) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so each takes the mixer as
    // its argument.
    bool (*attempt)(Mixer&);
    // A piece of the expected warning, which should name the cause. For the group already driven
    // that is bgVolume, the parameter holding Music, and not the refused musicLevel.
    const char* logged;
  };
  const Case cases[] = {
      {"group with an unknown parent", [](Mixer& m) { return m.addGroup("Voices", "Dialogue"); }, "Dialogue"},
      {"group that already exists", [](Mixer& m) { return m.addGroup("Music", "Effects"); }, "Music"},
      {"group without a name", [](Mixer& m) { return m.addGroup(""); }, "name"},
      {"parameter for an unknown group", [](Mixer& m) { return m.exposeParameter("x", "Dialogue"); }, "Dialogue"},
      {"parameter name taken", [](Mixer& m) { return m.exposeParameter("bgVolume", "UI"); }, "bgVolume"},
      {"group already driven", [](Mixer& m) { return m.exposeParameter("musicLevel", "Music"); }, "bgVolume"},
      {"volume of an unknown group", [](Mixer& m) { return m.setGroupVolume("Dialogue", 0.0f); }, "Dialogue"},
  };
  // All rows share the fixture's mixer, since a refused attempt should leave nothing behind for
  // the next one to trip over.
  for (const Case& c : cases) {
    // A new capture for each row, so a warning from an earlier row cannot satisfy this one.
    LogCapture log;
    EXPECT_FALSE(c.attempt(mixer)) << c.what;
    EXPECT_TRUE(log.contains(c.logged, LogLevel::Warning)) << c.what;
  }
  // A group that does not exist has gain 0, not the 1 that a new group starts with.
  EXPECT_FLOAT_EQ(mixer.chainGain("Dialogue"), 0.0f);
  LogCapture log;
  float db = 0.0f;
  EXPECT_FALSE(mixer.getFloat("musicLevel", db));
}

TEST_F(MixerTest, ListenerVolumeZeroSilencesAndOneRestores) {
  Voice music = steady("Music");
  Voice effect = steady("Effects", 0.25f);
  EXPECT_NEAR(settledLevel(), 0.75f, 1e-4f);

  mixer.setListenerVolume(0.0f);
  // The result is dropped on purpose: this call lets the fade run out, so that the loop below can
  // demand exact zeros.
  settledLevel();
  for (float s : mixFrames(mixer, 1000)) ASSERT_EQ(s, 0.0f);
  // Silenced voices keep their place in time.
  EXPECT_TRUE(music.isPlaying());
  EXPECT_GT(effect.time(), 0.0);

  mixer.setListenerVolume(1.0f);
  EXPECT_NEAR(settledLevel(), 0.75f, 1e-4f);

  mixer.setListenerVolume(0.5f);
  EXPECT_NEAR(settledLevel(), 0.375f, 1e-4f);
  // Out of range on the high side is clamped to 1, so the listener can only attenuate.
  mixer.setListenerVolume(7.0f);
  EXPECT_FLOAT_EQ(mixer.listenerVolume(), 1.0f);
}

TEST_F(MixerTest, GainChangesGlideInsteadOfStepping) {
  Voice v = steady("Effects");
  // Brings the voice to its full 0.5 first, so the glide measured below starts from a known level.
  settledLevel();
  mixer.setListenerVolume(0.0f);
  const std::vector<float> out = mixFrames(mixer, 2 * Mixer::kRampFrames);
  // A straight glide from 0.5 to 0 over kRampFrames moves by 0.5 / kRampFrames per frame; the
  // extra 1e-6 allows for float rounding. A jump at a buffer's start would exceed it at once.
  const float largestStep = 0.5f / Mixer::kRampFrames + 1e-6f;
  // Starting from the level before the change puts the seam between the two buffers under the same
  // limit.
  float previous = 0.5f;
  for (int f = 0; f < 2 * Mixer::kRampFrames; ++f) {
    ASSERT_LE(std::fabs(out[2 * f] - previous), largestStep) << "frame " << f;
    previous = out[2 * f];
  }
  EXPECT_EQ(previous, 0.0f);
}

// Output frame n comes from clip frame n * pitch, wrapped at 1000 when looping. The row of exactly
// 1000 frames is the edge: frame 999 is still heard, yet the voice already counts as stopped when
// that buffer returns.
TEST_F(MixerTest, OneShotStopsAtItsEndAndALoopWraps) {
  struct Case {
    bool loop;
    float pitch;
    int mixed;      // frames mixed before looking
    bool playing;   // afterwards
    int lastFrame;  // the clip frame the last mixed frame came from; -1 for silence
  };
  const Case cases[] = {
      {false, 1.0f, 600, true, 599},
      {false, 1.0f, 1000, false, 999},
      {false, 1.0f, 1200, false, -1},
      {false, 2.0f, 600, false, -1},   // twice as fast, done after 500 frames
      {true, 1.0f, 1200, true, 199},   // wrapped once
      {true, 2.0f, 1200, true, 398},   // 2398 frames in: 398 into the third pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", pitch " << c.pitch << ", " << c.mixed << " frames");
    Mixer m;
    Voice v(m);
    v.setClip(rampClip(1000));
    v.setLoop(c.loop);
    v.setPitch(c.pitch);
    v.play();
    const std::vector<float> out = mixFrames(m, c.mixed);
    EXPECT_EQ(v.isPlaying(), c.playing);
    const float expected = c.lastFrame < 0 ? 0.0f : test::rampLevel(c.lastFrame);
    EXPECT_NEAR(out[2 * c.mixed - 2], expected, 1e-5f);
    // A one-shot that has run out is also rewound, which is what lets a later play() begin at the
    // start.
    if (!c.playing) {
      EXPECT_EQ(v.time(), 0.0);
    }
  }
}

TEST_F(MixerTest, StoppedOneShotPlaysAgainFromTheStart) {
  Voice v(mixer);
  v.setClip(rampClip(1000));
  v.play();
  // 500 frames more than the clip holds, so the voice has ended before the second play().
  mixFrames(mixer, 1500);
  ASSERT_FALSE(v.isPlaying());
  v.play();
  EXPECT_TRUE(v.isPlaying());
  // Index 2 * 9 is the left sample of the tenth frame. Matching clip frame 9 shows that playback
  // restarted at frame 0, and at full gain without a fade in.
  EXPECT_NEAR(mixFrames(mixer, 10)[2 * 9], test::rampLevel(9), 1e-6f);

  v.stop();
  EXPECT_FALSE(v.isPlaying());
  // Zeros from the very first sample: stop() cuts the voice off at once, unlike a gain change,
  // which glides.
  for (float s : mixFrames(mixer, 100)) ASSERT_EQ(s, 0.0f);
}

TEST_F(MixerTest, StereoClipKeepsItsSidesAndMonoFeedsBoth) {
  Voice stereo(mixer);
  stereo.setClip(std::make_shared<const AudioClip>("lr", 2, std::vector<float>{0.1f, 0.3f, 0.1f, 0.3f, 0.1f, 0.3f}));
  stereo.play();
  Voice mono(mixer);
  mono.setClip(constantClip(0.2f, 3));
  mono.play();
  // Two of the three frames are mixed, so neither clip ends. The left side is 0.1 + 0.2 and the
  // right 0.3 + 0.2.
  const std::vector<float> out = mixFrames(mixer, 2);
  EXPECT_NEAR(out[0], 0.3f, 1e-6f);
  EXPECT_NEAR(out[1], 0.5f, 1e-6f);
}

TEST_F(MixerTest, SumsAboveFullScaleAreSoftlyClamped) {
  std::vector<Voice> voices;
  for (int i = 0; i < 3; ++i) voices.push_back(steady("Effects", 0.3f));
  // 0.9 in sum: past the knee at 0.8, so bent down, but still rising.
  const float bent = settledLevel();
  EXPECT_GT(bent, 0.85f);
  EXPECT_LT(bent, 0.9f);
  // Ten more voices at 0.5 bring the raw sum to 5.9, which must still come out above the bent 0.9
  // and no higher than 1.
  for (int i = 0; i < 10; ++i) voices.push_back(steady("Effects", 0.5f));
  const float loud = settledLevel();
  EXPECT_GT(loud, bent);
  EXPECT_LE(loud, 1.0f);
  // Shrinking the vector destroys the other eleven voices and so takes them out of the mix,
  // leaving 2 * 0.3.
  voices.resize(2);
  EXPECT_NEAR(settledLevel(), 0.6f, 1e-6f);  // below the knee nothing is bent
}

TEST_F(MixerTest, DestroyedSourceStopsContributing) {
  Voice kept = steady("Effects", 0.25f);
  // The optional lets the test end this voice's life at a chosen point while the other keeps
  // playing.
  std::optional<Voice> dropped;
  dropped.emplace(steady("Music", 0.5f));
  EXPECT_NEAR(settledLevel(), 0.75f, 1e-4f);
  EXPECT_EQ(mixer.voiceCount(), 2);

  dropped.reset();
  EXPECT_EQ(mixer.voiceCount(), 1);
  // No settling first: the destroyed voice's 0.5 must be gone from the first sample on.
  for (float s : mixFrames(mixer, 500)) ASSERT_NEAR(s, 0.25f, 1e-6f);

  // A new voice takes the freed slot; it starts stopped, untouched by what played there before.
  Voice fresh(mixer);
  EXPECT_FALSE(fresh.isPlaying());
  EXPECT_EQ(fresh.group(), "Master");
  EXPECT_NEAR(settledLevel(), 0.25f, 1e-6f);
}

TEST_F(MixerTest, MovedVoiceKeepsPlayingAndTheEmptyOneIsInert) {
  Voice a = steady("Effects", 0.5f);
  Voice b = std::move(a);
  // Using the moved-from voice is deliberate. It is detached, and calls on it must do nothing
  // rather than reach the slot that b now owns.
  EXPECT_FALSE(a.attached());
  a.play();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
  EXPECT_NEAR(settledLevel(), 0.5f, 1e-6f);

  // Assigning over a voice releases what it held.
  b = steady("Effects", 0.125f);
  // The old voice and the assigned one exist side by side for a moment; a count of 1 shows that
  // the old slot was given back.
  EXPECT_EQ(mixer.voiceCount(), 1);
  EXPECT_NEAR(settledLevel(), 0.125f, 1e-6f);
}

TEST(MixerLifetime, VoiceOutlivingItsMixerTurnsInert) {
  // Declared outside the block so that the mixer is destroyed first. Afterwards each call must be
  // harmless, and clip() returns null.
  Voice v;
  {
    Mixer mixer;
    v = Voice(mixer);
    v.setClip(constantClip(0.5f, 100));
    v.play();
    EXPECT_TRUE(v.attached());
  }
  EXPECT_FALSE(v.attached());
  v.play();
  v.setVolume(0.3f);
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(v.clip(), nullptr);
}

TEST_F(MixerTest, BadVoiceInputIsReportedAndSurvived) {
  Voice v = steady("UI");
  {
    LogCapture log;
    EXPECT_FALSE(v.setGroup("Dialogue"));
    EXPECT_TRUE(log.contains("Dialogue", LogLevel::Warning));
    EXPECT_EQ(v.group(), "UI");
  }
  {
    LogCapture log;
    v.setPitch(-2.0f);
    EXPECT_FLOAT_EQ(v.pitch(), Voice::kMinPitch);
    v.setPitch(100.0f);
    EXPECT_FLOAT_EQ(v.pitch(), Voice::kMaxPitch);
    // NaN leaves the volume at its initial 1, while 3 is clamped down to 1.
    v.setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(v.volume(), 1.0f);
    v.setVolume(3.0f);
    EXPECT_FLOAT_EQ(v.volume(), 1.0f);
    EXPECT_TRUE(log.contains("pitch", LogLevel::Warning));
    EXPECT_TRUE(log.contains("volume", LogLevel::Warning));
  }
  {
    LogCapture log;
    Voice empty(mixer);
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_TRUE(log.contains("no clip", LogLevel::Warning));
  }
  {
    // A clip with nothing in it plays out at once.
    Voice silent(mixer);
    silent.setClip(std::make_shared<const AudioClip>("empty", 1, std::vector<float>{}));
    silent.play();
    mixFrames(mixer, 16);
    EXPECT_FALSE(silent.isPlaying());
  }
}

TEST_F(MixerTest, ChangingTheClipStopsAndRewinds) {
  Voice v = steady("Effects");
  // Moves the voice off time zero, without which the rewind below would prove nothing.
  mixFrames(mixer, 300);
  v.setClip(rampClip(1000));
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(v.time(), 0.0);
}

// The audio thread mixes while the main thread creates, plays and destroys voices and moves
// faders: the mixer's lock must keep every buffer well formed and nothing may touch a freed voice.
TEST(MixerThreads, MainThreadChangesWhileTheAudioThreadMixes) {
  Mixer mixer;
  ASSERT_TRUE(mixer.exposeParameter("otherVolume", "Effects"));
  const auto clip = constantClip(0.1f, 2000);
  // The audio thread holds references to these locals, so it has to be joined before they go out
  // of scope.
  std::atomic<bool> done{false};
  std::atomic<bool> bad{false};
  std::thread audio([&] {
    std::vector<float> out(2 * 512);
    while (!done.load()) {
      mixer.mix(out.data(), 512);
      for (float s : out) {
        // Written as a negated comparison so that NaN, for which each comparison is false, counts
        // as bad too.
        if (!(std::fabs(s) <= 1.0f)) bad = true;
      }
    }
  });
  for (int i = 0; i < 3000; ++i) {
    // The voice dies at the end of each pass, mostly while still playing, so slots are freed and
    // reused under the running mix.
    Voice v(mixer);
    v.setClip(clip);
    v.setLoop(i % 2 == 0);
    v.setGroup(i % 3 == 0 ? "Music" : "Effects");
    v.play();
    mixer.setFloat("otherVolume", static_cast<float>(-(i % 80)));
    mixer.setListenerVolume((i % 10) / 10.0f);
    if (i % 7 == 0) v.stop();
  }
  // Must come before join(), or the audio loop would never end.
  done = true;
  audio.join();
  EXPECT_FALSE(bad.load());
  EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
}  // namespace engine
