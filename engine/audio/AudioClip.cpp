/*
 * Checks the channel count and sample length of a new clip and works out its frame count.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
  if (channels != 1 && channels != 2) {
    logError("audio clip '{}': {} channels is not mono or stereo; the clip is left silent", name_, channels);
    samples_.clear();
    channels = 1;
  }
  channels_ = channels;
  // Only stereo can leave a remainder, and it is one sample: 7 samples become 6, giving 3 frames.
  if (samples_.size() % channels_ != 0) {
    logWarning("audio clip '{}': {} samples is not a whole number of stereo frames; the last is dropped", name_,
               samples_.size());
    samples_.pop_back();
  }
  frames_ = static_cast<int>(samples_.size() / channels_);
}

}  // namespace engine
