#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Pulls in buffers of about the size a sound card asks for, so a long frame does not allocate.
constexpr int kChunk = 1024;

}  // namespace

NullAudioDevice::NullAudioDevice(Mixer& mixer) : mixer_(mixer), scratch_(2 * kChunk) {}

void NullAudioDevice::update(double seconds) {
  if (paused_ || !(seconds > 0.0)) return;
  carry_ += seconds * Mixer::kSampleRate;
  auto frames = static_cast<int64_t>(std::floor(carry_));
  carry_ -= static_cast<double>(frames);
  while (frames > 0) {
    const int now = static_cast<int>(std::min<int64_t>(frames, kChunk));
    render(scratch_.data(), now);
    frames -= now;
  }
}

void NullAudioDevice::render(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  if (paused_) {
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    return;
  }
  mixer_.mix(out, frames);
  pulled_ += frames;
}

std::vector<float> NullAudioDevice::render(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)));
  render(out.data(), frames);
  return out;
}

}  // namespace engine
