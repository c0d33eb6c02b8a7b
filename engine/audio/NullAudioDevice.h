#pragma once
// The silent device. It has no clock: the mix advances only when update() or render() asks, so
// headless runs move voices by the fixed frame time and tests render audio offline, exactly.

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(Mixer& mixer);

  bool audible() const override { return false; }
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  /// Pulls and discards the frames `seconds` covers, carrying the fraction of a frame over.
  void update(double seconds) override;

  /// Pulls `frames` of the mix (interleaved stereo) into `out`, as a sound card would hear it.
  /// While paused it writes silence and the voices do not move.
  void render(float* out, int frames);
  std::vector<float> render(int frames);
  /// Frames pulled from the mixer so far.
  int64_t framesPulled() const { return pulled_; }

 private:
  Mixer& mixer_;
  bool paused_ = false;
  double carry_ = 0.0;
  int64_t pulled_ = 0;
  std::vector<float> scratch_;
};

}  // namespace engine
