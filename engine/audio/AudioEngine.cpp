#include "engine/audio/AudioEngine.h"

namespace engine {

AudioEngine::AudioEngine(bool headless) : device_(AudioDevice::open(mixer_, headless)) {}

// Members go in reverse order, so the device stops pulling before the mixer is destroyed.
AudioEngine::~AudioEngine() = default;

}  // namespace engine
