#pragma once
// The audio layer as one object for the app to own: the mixer, the clip maker and the device
// that plays the mix. It keeps the one order that matters, the device closing before the mixer it
// pulls from goes away.

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/Mixer.h"

#include <memory>

namespace engine {

class AudioEngine {
 public:
  /// Headless runs always use the silent device; otherwise SDL's, falling back to silence.
  explicit AudioEngine(bool headless);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  Mixer& mixer() { return mixer_; }
  ClipSynth& clips() { return clips_; }
  AudioDevice& device() { return *device_; }
  /// Once a frame, with real (unscaled) seconds: audio keeps playing while game time is stopped.
  void update(double seconds) { device_->update(seconds); }

 private:
  Mixer mixer_;
  ClipSynth clips_;
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
