#pragma once
// A sound on a scene object: a clip made from a recipe (see ClipSynth.h), played through one
// voice routed to a mixer group. Scene files set its Settings; play(), stop() and the setters
// drive it while it runs.
//
// Lifetime. The source plays only while it is enabled on an active object: disabling it, or
// deactivating its object or any ancestor, stops and rewinds it; enabling it again plays it from
// the start when `playOnEnable` is set (on creation too, once it is enabled on an active object).
// Destroying it frees its voice at once.
//
// Audio system. Voices and clips come from the world's AudioSystem. A source created while there
// is one makes its clip then, so scene loads pay for synthesis rather than the first play. A
// world without one leaves every source silent: the first attempt to play says so once, and
// everything else carries on, settings included.
//
// Settings written behind the setters' backs (a scene file, a copy, the path reader) reach the
// voice at the next play(); the setters apply at once.

#include "engine/audio/ClipSynth.h"
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  struct Settings {
    /// The recipe the clip is made from ("click", "engine", "music", ...); empty for none.
    std::string clip;
    /// The recipe's own parameters (ClipParams): they shape the clip that is made, once.
    float clipPitch = 1.0f;
    float clipLength = 0.0f;
    std::uint32_t clipSeed = 1;
    bool loop = false;
    /// 0..1.
    float volume = 1.0f;
    /// Playback rate, [Voice::kMinPitch, Voice::kMaxPitch]: 2 plays an octave up, twice as fast.
    float pitch = 1.0f;
    /// The mixer group the source plays through.
    std::string group = "Effects";
    /// Plays whenever the source becomes enabled on an active object.
    bool playOnEnable = true;

    /// Scene-file names: the member names above.
    void describe(Fields& fields);
  };

  AudioSource() = default;
  explicit AudioSource(Settings settings) : settings_(std::move(settings)) {}

  const Settings& settings() const { return settings_; }

  /// Plays from the start (also when already playing). Refused, with a log line, while the
  /// source is disabled or its object inactive, and when there is no clip or no audio system.
  void play();
  /// Stops and rewinds.
  void stop();
  /// True from play() until stop(), disabling, or a one-shot reaching its end.
  bool isPlaying() const;
  /// Seconds into the clip; 0 while stopped.
  double time() const;

  /// Makes the clip from another recipe; the source stops. An unknown recipe is reported and
  /// leaves nothing to play.
  void setClip(std::string_view recipe, const ClipParams& params = {});
  void setLoop(bool loop);
  /// Clamped to 0..1; NaN is reported and ignored.
  void setVolume(float volume);
  /// Clamped to [Voice::kMinPitch, Voice::kMaxPitch]; NaN is reported and ignored.
  void setPitch(float pitch);
  /// False, with a log line, when the mixer has no such group (the source keeps its old one).
  /// Without an audio system the name is only stored.
  bool setGroup(std::string_view group);
  void setPlayOnEnable(bool play) { settings_.playOnEnable = play; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void describe(Fields& fields) override;

 private:
  // What the voice was last given, so a setting is applied (and a bad one reported) once.
  struct Applied {
    bool clip = false;
    std::string recipe;
    ClipParams params;
    bool group = false;
    std::string groupName;
  };

  ClipParams clipParams() const;
  /// Finds the audio system and brings the voice up to date with the settings; false when there
  /// is no system (reported once when `report`).
  bool prepare(bool report);
  void applyClip(AudioSystem& system);
  void applyGroup();
  void sanitize();

  Settings settings_;
  Voice voice_;
  Applied applied_;
  bool reportedNoSystem_ = false;
};

}  // namespace engine
