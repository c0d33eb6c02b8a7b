#pragma once
// One playable sound: a clip with loop, volume and pitch, routed to a mixer group. The voice is
// owned by whoever plays it (an audio source) and holds only an id into its mixer: destroying it
// removes it from the mix at once, and a voice whose mixer is gone turns inert. Main thread only.
//
// Defaults: no clip, no loop, volume 1, pitch 1, group "Master", stopped.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Mixer;

class Voice {
 public:
  /// A detached voice: every call is ignored and every query reads as stopped.
  Voice() = default;
  explicit Voice(Mixer& mixer);
  ~Voice();
  Voice(Voice&& other) noexcept;
  Voice& operator=(Voice&& other) noexcept;
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  /// True while the voice has a slot in a live mixer.
  bool attached() const;

  /// Changing the clip stops the voice and rewinds it. A null clip leaves nothing to play.
  void setClip(std::shared_ptr<const AudioClip> clip);
  std::shared_ptr<const AudioClip> clip() const;
  void setLoop(bool loop);
  bool loop() const;
  /// 0..1, clamped; NaN is reported and ignored.
  void setVolume(float volume);
  float volume() const;
  /// Playback rate: 2 is an octave up and twice as fast. Clamped to [kMinPitch, kMaxPitch].
  void setPitch(float pitch);
  float pitch() const;
  /// Routes the voice to a mixer group; false, with a log line, for an unknown group.
  bool setGroup(std::string_view group);
  std::string group() const;

  /// Starts from the beginning, also when already playing. Without a clip it is reported and
  /// nothing plays.
  void play();
  /// Stops and rewinds.
  void stop();
  /// True from play() until stop(), or until a one-shot reaches its end.
  bool isPlaying() const;
  /// Seconds into the clip.
  double time() const;

  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4.0f;

 private:
  template <class F>
  auto edit(F&& f) const;
  void detach();

  std::weak_ptr<Mixer*> mixer_;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
