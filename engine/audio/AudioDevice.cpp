/*
 * Tries the system's sound output first and falls back to the silent device; a headless run skips
 * the attempt and so logs no warning.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer, bool headless) {
  if (!headless) {
    if (std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open(mixer)) return device;
    logWarning("audio: no sound output could be opened; continuing silently");
  }
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace engine
