#pragma once
// The mix: named groups in a tree under "Master", each with a volume in decibels; float
// parameters exposed by name that drive a group's volume (scene content and the game speak only
// these names); a global listener volume; and the voices, mixed into interleaved stereo.
//
// A voice's gain is its own volume x the linear gains of its group and every group above it x the
// listener volume. Gain changes glide over kRampFrames so a fader move or a pause never clicks; a
// voice that starts playing begins at its gain at once. The sum passes a soft clamp, linear below
// 0.8 and approaching 1, so a loud moment saturates instead of wrapping or clipping hard.
//
// Threading. Everything here is called from the main thread except mix(), which the device calls
// from its audio thread. One mutex guards all of the state: mix() holds it for one buffer, every
// other call holds it for a few field writes. That is the hand-over SDL_LockAudioDevice would
// give, but kept with the data, so the null device, tests and a future browser device share it
// without SDL. mix() never allocates or frees: clips are released on the main thread, outside the
// lock, and new groups and voices are sized on the main thread.
//
// Lifetime. Voices (engine/audio/Voice.h) are owned by whatever plays them and hold only an id
// here, so destroying one at any moment simply removes it from the next buffer. A voice that
// outlives its mixer turns inert. A device that pulls from a mixer must be closed before the
// mixer is destroyed (AudioEngine keeps that order).

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mixer {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kRampFrames = 256;

  /// Starts with the standard groups: "Master", and "Music" and "Effects" under it.
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  /// Adds a group under an existing one at 0 dB. False, with a log line, for an empty or taken
  /// name or an unknown parent.
  bool addGroup(std::string_view name, std::string_view parent = "Master");
  bool hasGroup(std::string_view name) const;
  /// Sets a group's own volume, clamped to [kSilenceDb, kMaxDb]. False for an unknown group.
  bool setGroupVolume(std::string_view group, float db);
  /// Reads a group's own volume; false (and `db` untouched) for an unknown group.
  bool groupVolume(std::string_view group, float& db) const;
  /// The linear gain a voice routed to `group` gets from it and all groups above it; 0 if unknown.
  float chainGain(std::string_view group) const;

  /// Binds a parameter name to a group's volume. One parameter per group and one group per name;
  /// anything else is refused with a log line.
  bool exposeParameter(std::string_view name, std::string_view group);
  /// Sets the bound group's volume in decibels. False for an unknown name or a NaN level.
  bool setFloat(std::string_view name, float db);
  /// Reads the bound group's volume in decibels. False (and `db` untouched) for an unknown name.
  bool getFloat(std::string_view name, float& db) const;

  /// Scales the whole mix, 0..1 (clamped); 0 silences everything while voices keep their place.
  void setListenerVolume(float volume);
  float listenerVolume() const;

  /// Voices currently attached to this mixer.
  int voiceCount() const;

  /// Writes `frames` frames of interleaved stereo into `out`, advancing every playing voice.
  /// Called by the device's audio thread, or directly to render offline.
  void mix(float* out, int frames);

 private:
  friend class Voice;

  struct Group {
    std::string name;
    int parent = -1;  // always an earlier index, so one pass in order resolves the chain
    float db = 0.0f;
    float gain = 1.0f;
  };
  struct Parameter {
    std::string name;
    int group = 0;
  };
  struct Slot {
    uint32_t generation = 1;  // bumped on release, so ids held by destroyed voices miss
    bool live = false;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playing = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    int group = 0;
    double position = 0.0;  // frames into the clip
    float gain = 0.0f;      // gain reached at the end of the last buffer
    bool fresh = true;      // the first buffer after play() starts at the target gain
  };

  int findGroup(std::string_view name) const;
  int findParameter(std::string_view name) const;
  void setGroupDb(int group, float db);
  float chainGainLocked(int group) const;

  // Voice's side, each called with mutex_ held.
  uint32_t acquireSlot();
  std::shared_ptr<const AudioClip> releaseSlot(uint32_t index);
  Slot* slot(uint32_t index, uint32_t generation);
  const Slot* slot(uint32_t index, uint32_t generation) const;

  static void mixVoice(Slot& voice, float target, float* out, int frames);

  mutable std::mutex mutex_;
  std::vector<Group> groups_;
  std::vector<Parameter> parameters_;
  std::vector<float> chainGains_;  // scratch for mix(), sized with groups_
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  float listener_ = 1.0f;
  int liveVoices_ = 0;
  // Voices hold a weak reference to this, so they can tell when the mixer is gone.
  std::shared_ptr<Mixer*> self_;
};

}  // namespace engine
