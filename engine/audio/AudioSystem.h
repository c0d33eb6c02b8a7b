#pragma once
// The audio layer as a world's subsystem: it owns the AudioEngine (mixer, clip cache, device)
// and moves the device on once a frame. Components reach it through
// `world().subsystem<AudioSystem>()`; audio sources take their voices and clips from it.
//
//   engine::World world;
//   engine::AudioSystem audio(world, headless);  // after the world, so it goes first
//   world.addSubsystem(audio);
//
// Time. At the start of every frame (the input stage) the device is advanced by that frame's
// real seconds, neither capped nor scaled: that is the time that passed since the previous
// frame, when the sounds it started began. Audio therefore keeps playing while the time scale
// is 0; a game that wants silence then lowers the listener volume (mixer().setListenerVolume).
// Headless, the null device pulls exactly that much of the mix, so one-shots end on time in
// tests too. With the system's device, its own thread keeps time and the advance does nothing.
//
// Mixer layout. Made here without any scene data, because the game's volume switches need it
// from their first frame:
//
//   Master
//   ├── Music     driven by the exposed parameter "bgVolume"
//   └── Effects   driven by the exposed parameter "otherVolume" (audio sources' default group)
//
// Parameters speak decibels: 0 is full volume, -80 (kSilenceDb) silence. Further groups and
// parameters can be added through mixer() (addGroup, exposeParameter).
//
// Listener. There is one listener, so there is no listener component: the mixer's listener
// volume (0..1) scales the whole mix.

#include "engine/audio/AudioEngine.h"
#include "engine/core/Subsystem.h"

#include <string_view>

namespace engine {

class World;

class AudioSystem : public Subsystem {
 public:
  static constexpr std::string_view kMusicGroup = "Music";
  static constexpr std::string_view kEffectsGroup = "Effects";
  static constexpr std::string_view kMusicVolume = "bgVolume";
  static constexpr std::string_view kEffectsVolume = "otherVolume";

  /// Opens the silent device when `headless`, otherwise the system's output (falling back to
  /// silence when none opens). Add it to the world (`world.addSubsystem`) for it to take part in
  /// frames.
  AudioSystem(World& world, bool headless);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  Mixer& mixer() { return engine_.mixer(); }
  /// The clip cache: sources asking for the same recipe and parameters share one clip.
  ClipSynth& clips() { return engine_.clips(); }
  /// Pausing it (the app going to the background) holds every voice where it is.
  AudioDevice& device() { return engine_.device(); }

  /// Advances the device by the frame's real seconds.
  void readInput() override;

 private:
  World& world_;
  AudioEngine engine_;
  double realTime_ = 0;
};

}  // namespace engine
