#pragma once
// Small clips whose mixed output is easy to predict, and a helper that renders a mixer offline.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

#include <memory>
#include <vector>

namespace engine::test {

/// Every sample `value`: the mix then reads back the gain applied to the voice.
inline std::shared_ptr<const AudioClip> constantClip(float value, int frames, int channels = 1) {
  return std::make_shared<const AudioClip>("constant", channels,
                                           std::vector<float>(static_cast<size_t>(frames) * channels, value));
}

/// The level of frame i of a ramp clip; it stays below the mixer's soft clamp.
inline float rampLevel(int frame) { return frame * 0.0002f; }

/// Frame i holds rampLevel(i): the mix then reads back where in the clip a voice is.
inline std::shared_ptr<const AudioClip> rampClip(int frames) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = rampLevel(i);
  return std::make_shared<const AudioClip>("ramp", 1, std::move(samples));
}

/// `frames` frames of interleaved stereo.
inline std::vector<float> mixFrames(Mixer& mixer, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  mixer.mix(out.data(), frames);
  return out;
}

}  // namespace engine::test
