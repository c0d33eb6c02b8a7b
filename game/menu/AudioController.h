#pragma once
// The one persistent sound service: the shared button click and the level celebration. It lives
// on an object kept across scene loads, so the menu and the gameplay scene share it; a copy in a
// later scene removes itself when it is created. When no scene holds one, `instance` spawns the
// template named "AudioController".
//
// Its sources are set on that template. The volume switches and the pause mute come with the
// rest of the menu's audio settings.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

class AudioController : public engine::Component {
 public:
  static constexpr const char* kTemplate = "AudioController";

  /// The single instance.
  static inline engine::Ref<AudioController> Instance;

  // Settings, set on the template.
  engine::Ref<engine::AudioSource> BackGroundMusic;
  engine::Ref<engine::AudioSource> ButtonClick;
  engine::Ref<engine::AudioSource> celebaration;

  /// The single instance of `world`: the slot's, else the first active one, else a copy of the
  /// template. Null, with a log line, when none exists and the template cannot be spawned.
  static AudioController* instance(engine::World& world);

  void PlayOnButtonClick();
  void PlayCelebarationClick();

  void onCreate() override;
  void onDestroy() override;
  void describe(engine::Fields& f) override;

  /// True when this copy found the slot taken at its creation and removed itself.
  bool duplicate() const { return duplicate_; }

 private:
  bool duplicate_ = false;
};
