#include "engine/audio/AudioSystem.h"

#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world, bool headless)
    : world_(world), engine_(headless), realTime_(world.time().realTime()) {
  Mixer& mixer = engine_.mixer();
  // The mixer starts with Master, Music and Effects; only the parameters are added here.
  mixer.exposeParameter(kMusicVolume, kMusicGroup);
  mixer.exposeParameter(kEffectsVolume, kEffectsGroup);
}

// The difference of the double real-time clock, not the frame's float length, so long runs of
// fixed frames pull exactly their share of samples.
void AudioSystem::readInput() {
  const double now = world_.time().realTime();
  engine_.update(now - realTime_);
  realTime_ = now;
}

}  // namespace engine
