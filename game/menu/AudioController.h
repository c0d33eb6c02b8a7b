#pragma once
// The one persistent sound service: the shared button click, the level celebration, the menu's
// music and sound switches, and silence while the game is stopped. It lives on an object kept
// across scene loads, so the menu and the gameplay scene share it; a copy in a later scene
// removes itself when it is created. When no scene holds one, `instance` spawns the template
// named "AudioController".
//
// Its sources are set on that template. The mixer is the world's AudioSystem's, whose exposed
// parameters "bgVolume" (the Music group) and "otherVolume" (the Effects group) the switches
// drive: a switch of 1 is 0 dB, 0 is -80 dB (silence).
//
// The switches are created at creation, by the first controller and by a copy alike: when
// "IsMusicAuio" is absent both are written 1.0, whatever "IsSoundAuio" holds, so a store that
// lost its music switch starts with music and effects on.
//
// The pause mute (UpdateChecker) wakes on real time, every half second, so it keeps running
// while the time scale is 0: the listener volume is 0 exactly while the game is stopped.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

#include <vector>

namespace engine {
class Mixer;
class World;
}  // namespace engine

class AudioController : public engine::Component {
 public:
  static constexpr const char* kTemplate = "AudioController";
  /// Real seconds between two looks at the time scale.
  static constexpr float kMuteCheckSeconds = 0.5f;

  /// The single instance.
  static inline engine::Ref<AudioController> Instance;

  // Settings, set on the template.
  engine::Ref<engine::AudioSource> BackGroundMusic;
  engine::Ref<engine::AudioSource> ButtonClick;
  engine::Ref<engine::AudioSource> celebaration;

  // State.
  /// The sources the last SetVolumeMute found.
  std::vector<engine::Ref<engine::AudioSource>> Audios;
  /// The sound-effect switch last passed to ChangeVolumeSound.
  float SoundsVolume = 0;

  /// The single instance of `world`: the slot's, else the first active one, else a copy of the
  /// template. Null, with a log line, when none exists and the template cannot be spawned.
  static AudioController* instance(engine::World& world);

  /// The button click of `world`'s controller, for any component's buttons; nothing without one.
  static void PlayClick(engine::World& world);

  /// The mixer of the world's audio system; null when the world has none.
  engine::Mixer* Mixer() const;

  void PlayOnButtonClick();
  void PlayCelebarationClick();
  /// "bgVolume" = music x 80 - 80 dB; the switch is taken as 0..1.
  void ChangeVolumeMusic(float music);
  /// SoundsVolume = sound; "otherVolume" = sound x 80 - 80 dB.
  void ChangeVolumeSound(float sound);
  /// Collects the sources of the loaded scenes into Audios; when `volume` > 0, sets every one
  /// but the music to it.
  void SetVolumeMute(float volume);
  /// The mute routine: runs for the life of the controller.
  engine::Routine UpdateChecker();
  /// Starts one more copy of the mute routine.
  void UpdateCheckerCall();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void describe(engine::Fields& f) override;

  /// True when this copy found the slot taken at its creation and removed itself.
  bool duplicate() const { return duplicate_; }

 private:
  void createSwitches();

  bool duplicate_ = false;
};
