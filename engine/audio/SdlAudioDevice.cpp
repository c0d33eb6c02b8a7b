/*
 * Opens an SDL output whose callback pulls the mix and counts the frames. The callback sees only
 * the Feed, never the device object, so the Feed must outlive the open SDL device. Opening goes
 * subsystem, Feed, device, unpause; the destructor closes the device before it lets the subsystem
 * and the Feed go.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <atomic>

namespace engine {

struct SdlAudioDevice::Feed {
  Mixer* mixer;
  std::atomic<int64_t> frames{0};
};

void SdlAudioDevice::pull(void* user, uint8_t* stream, int bytes) {
  auto* feed = static_cast<Feed*>(user);
  // A stereo float frame is 8 bytes, so 8192 bytes are 1024 frames.
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  feed->mixer->mix(reinterpret_cast<float*>(stream), frames);
  // Relaxed order is enough because the count publishes no other data.
  feed->frames.fetch_add(frames, std::memory_order_relaxed);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("audio: SDL audio could not start: {}", SDL_GetError());
    return nullptr;
  }
  auto feed = std::make_unique<Feed>();
  feed->mixer = &mixer;

  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = pull;
  want.userdata = feed.get();
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the callback always
  // receives the mixer's own format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (id == 0) {
    logWarning("audio: SDL could not open an output device: {}", SDL_GetError());
    // Balances the successful SDL_InitSubSystem() above, since no device object exists to do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  logInfo("audio: output open through SDL driver '{}' ({} Hz, {} frames a buffer)", SDL_GetCurrentAudioDriver(),
          got.freq, got.samples);
  // Moving the unique_ptr leaves the Feed where it is, so the pointer already given to SDL stays
  // valid.
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(feed), id));
  // SDL opens devices paused; callbacks start only here, once the device owns the Feed.
  SDL_PauseAudioDevice(id, 0);
  return device;
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Feed> feed, uint32_t id) : feed_(std::move(feed)), id_(id) {}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing waits for a callback in progress, so the mixer is never touched after this returns.
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::setPaused(bool paused) {
  paused_ = paused;
  SDL_PauseAudioDevice(id_, paused ? 1 : 0);
}

std::string SdlAudioDevice::driver() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

int64_t SdlAudioDevice::framesPulled() const { return feed_->frames.load(std::memory_order_relaxed); }

}  // namespace engine
