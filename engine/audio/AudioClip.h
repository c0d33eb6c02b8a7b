#pragma once
// A sound held in memory: mono or stereo float PCM at the engine's one sample rate. Clips are
// immutable once made and shared (std::shared_ptr<const AudioClip>) between every voice playing
// them, so the audio thread can read one while the main thread drops its own reference.

#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Every clip and the mixer run at this rate; the device converts if the hardware differs.
  static constexpr int kSampleRate = 44100;

  /// `samples` are interleaved when `channels` is 2. A channel count other than 1 or 2 is
  /// reported and the clip is made silent mono; a trailing partial frame is dropped.
  AudioClip(std::string name, int channels, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frames() const { return frames_; }
  double seconds() const { return static_cast<double>(frames_) / kSampleRate; }
  const std::vector<float>& samples() const { return samples_; }
  /// One channel of one frame; a mono clip answers the same for both channels.
  /// @pre 0 <= frame < frames()
  float sample(int frame, int channel) const {
    return samples_[static_cast<size_t>(frame) * channels_ + (channels_ == 2 ? channel : 0)];
  }

 private:
  std::string name_;
  int channels_ = 1;
  int frames_ = 0;
  std::vector<float> samples_;
};

}  // namespace engine
