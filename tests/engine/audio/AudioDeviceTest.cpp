/*
 * Checks how audio devices pull sound from a Mixer, first without hardware and then through SDL.
 * The null device moves on only when a test calls update or render, so its frame counts can be
 * checked exactly. The SDL device pulls from its own thread, so that test waits with a time limit
 * instead. AudioDevice::open is expected to return a device even when no output can be opened, and
 * the engine test ties mixer, clips and device together.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

#include "engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

using test::constantClip;
using test::mixFrames;

// Sets SDL's audio driver for one test and puts back what was there.
class AudioDriver {
 public:
  // The old value is copied into a string, because the pointer from getenv may not stay valid once
  // setenv changes the variable. Create this before opening a device, so that SDL finds the new
  // name.
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (previous_) {
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  // Empty when the variable was not set at all, in which case the destructor removes it again
  // instead of setting it to an empty text.
  std::optional<std::string> previous_;
};

// A voice belongs to one mixer, so the same clip plays on two, one pulled through the device and
// one mixed directly. The samples must be identical.
TEST(NullAudioDevice, RendersTheMixOffline) {
  Mixer mixer;
  Mixer reference;
  NullAudioDevice device(mixer);
  const auto clip = ClipSynth::make("horn");
  Voice a(mixer);
  Voice b(reference);
  for (Voice* v : {&a, &b}) {
    v->setClip(clip);
    v->play();
  }
  EXPECT_EQ(device.render(3000), mixFrames(reference, 3000));
  EXPECT_EQ(device.framesPulled(), 3000);
}

TEST(NullAudioDevice, FrameUpdatesMoveVoicesByTheirTime) {
  Mixer mixer;
  NullAudioDevice device(mixer);
  Voice v(mixer);
  v.setClip(constantClip(0.5f, Mixer::kSampleRate / 2));  // half a second
  v.play();
  // 1/48 s is 918.75 frames: the fractions must add up, not be dropped.
  for (int frame = 0; frame < 23; ++frame) device.update(1.0 / 48.0);
  // 23 updates make 21131.25 frames, of which 21131 whole ones are pulled. The 24th brings the sum
  // to exactly 22050, the clip's length. Dropping the fractions would give 24 times 918, which is
  // 22032, and the voice would still be playing.
  EXPECT_EQ(device.framesPulled(), 21131);
  EXPECT_TRUE(v.isPlaying());
  device.update(1.0 / 48.0);
  EXPECT_EQ(device.framesPulled(), 22050);
  EXPECT_FALSE(v.isPlaying());
}

TEST(NullAudioDevice, PausedPullsNothing) {
  Mixer mixer;
  NullAudioDevice device(mixer);
  Voice v(mixer);
  v.setClip(constantClip(0.5f, 1000));
  v.play();
  device.setPaused(true);
  device.update(1.0);
  // While paused, render still returns samples, but they are silence and the voice does not move.
  for (float s : device.render(100)) ASSERT_EQ(s, 0.0f);
  EXPECT_EQ(device.framesPulled(), 0);
  EXPECT_TRUE(v.isPlaying());
  EXPECT_EQ(v.time(), 0.0);
  device.setPaused(false);
  EXPECT_EQ(device.render(10)[0], 0.5f);
}

TEST(AudioDevice, HeadlessIsAlwaysSilent) {
  Mixer mixer;
  const auto device = AudioDevice::open(mixer, true);
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->audible());
}

TEST(AudioDevice, FallsBackToSilenceWhenNoOutputOpens) {
  AudioDriver driver("no-such-driver");
  LogCapture log;
  Mixer mixer;
  const auto device = AudioDevice::open(mixer, false);
  // Even with no usable driver there is a device, so callers need no null check for this case.
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->audible());
  EXPECT_TRUE(log.contains("SDL audio could not start", LogLevel::Warning));
  EXPECT_TRUE(log.contains("continuing silently", LogLevel::Warning));
}

// SDL's dummy driver runs a real audio thread at the real rate without a sound card: the voice
// must advance and end with no pulling from the test, while the main thread keeps changing the mix.
TEST(SdlAudioDevice, AudioThreadPullsFromTheMixer) {
  AudioDriver driver("dummy");
  Mixer mixer;
  ASSERT_TRUE(mixer.exposeParameter("otherVolume", "Effects"));
  // Declared after the mixer and so destroyed before it, which ends the audio thread's pulling
  // while the mixer still exists.
  std::unique_ptr<SdlAudioDevice> device;
  {
    LogCapture quiet;
    device = SdlAudioDevice::open(mixer);
  }
  if (!device) GTEST_SKIP() << "this SDL has no dummy audio driver";
  EXPECT_EQ(device->driver(), "dummy");
  EXPECT_TRUE(device->audible());

  Voice click(mixer);
  click.setClip(ClipSynth::make("click"));
  click.setGroup("Effects");
  click.play();
  // The limit makes a stalled audio thread fail the check after the loop instead of hanging the
  // test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int churn = 0;
  // Each round adds and removes a voice and steps the Effects volume from 0 down to -39 and round
  // again, so the mix changes while the other thread reads it.
  while (click.isPlaying() && std::chrono::steady_clock::now() < deadline) {
    Voice other(mixer);
    other.setClip(click.clip());
    other.play();
    mixer.setFloat("otherVolume", static_cast<float>(-(churn++ % 40)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(click.isPlaying());
  EXPECT_GT(device->framesPulled(), 0);

  device->setPaused(true);
  EXPECT_TRUE(device->paused());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let a buffer in flight finish
  const int64_t pulled = device->framesPulled();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(device->framesPulled(), pulled);
}

TEST(AudioEngine, HeadlessEngineAdvancesWithTheFrames) {
  AudioEngine audio(true);
  EXPECT_FALSE(audio.device().audible());
  EXPECT_TRUE(audio.mixer().hasGroup("Music"));
  Voice v(audio.mixer());
  v.setClip(audio.clips().get("click"));
  v.play();
  audio.update(1.0 / 60.0);
  audio.update(1.0 / 60.0);
  // Two frames are 33.3 ms, still short of the click's end.
  EXPECT_TRUE(v.isPlaying());
  audio.update(1.0 / 60.0);  // 50 ms in: the 40 ms click is over
  EXPECT_FALSE(v.isPlaying());
}

}  // namespace
}  // namespace engine
