#pragma once
// The system's sound output through SDL2: 44100 Hz interleaved stereo float, SDL converting if
// the hardware wants otherwise. SDL's audio thread calls back for each buffer and the mixer fills
// it; the mixer's own lock makes that safe against the main thread (see Mixer.h).

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  /// Buffer size asked of SDL: about 23 ms, short enough to feel immediate on a touch.
  static constexpr int kBufferFrames = 1024;

  /// Opens the default output and starts pulling. Null, with SDL's reason logged, when there is
  /// no audio driver or device (as on a build machine).
  static std::unique_ptr<SdlAudioDevice> open(Mixer& mixer);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool audible() const override { return true; }
  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }
  /// SDL's thread keeps time itself.
  void update(double) override {}

  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
  std::string driver() const;
  /// Frames the audio thread has pulled from the mixer so far.
  int64_t framesPulled() const;

 private:
  struct Feed;
  SdlAudioDevice(std::unique_ptr<Feed> feed, uint32_t id);
  // SDL's callback, on its audio thread.
  static void pull(void* user, uint8_t* stream, int bytes);

  // Owned here at a fixed address, handed to SDL's callback as its user data.
  std::unique_ptr<Feed> feed_;
  uint32_t id_ = 0;
  bool paused_ = false;
};

}  // namespace engine
