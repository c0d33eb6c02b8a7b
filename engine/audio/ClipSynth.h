#pragma once
// Clips made at load time from named recipes, so scene files name a sound ("engine", pitch 1.2)
// instead of shipping sample files. Every recipe is deterministic: the same name and parameters
// give the same samples on every run. Loop recipes come out seamless: they are built from
// events and filters that wrap around the clip's end, so the last sample runs into the first as
// if the sound had been playing forever.
//
// Recipes: "click" (UI click), "horn", "engine" (low rumble loop; raising a voice's pitch speeds
// the firing up), "plough", "seeding", "spraying" (work loops), "celebration" (rising fanfare),
// "music" (a calm stereo loop of four chords and a melody).

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ClipParams {
  /// Multiplies every frequency of the recipe (1 keeps it, 2 is an octave up); [0.25, 4].
  float pitch = 1.0f;
  /// Seconds; 0 takes the recipe's own length. Clamped to the recipe's range.
  float length = 0.0f;
  /// Picks another variation of the recipe's noise and timing.
  uint32_t seed = 1;

  bool operator==(const ClipParams&) const = default;
};

class ClipSynth {
 public:
  struct Recipe {
    std::string_view name;
    bool loop;  // meant to be played looping: the clip wraps seamlessly
    int channels;
    float defaultLength;
    float minLength;
    float maxLength;
  };

  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

  static std::span<const Recipe> recipes();
  /// The recipe of that name, or null.
  static const Recipe* find(std::string_view name);
  /// Synthesises a new clip named after the recipe. Null, with a log line, for an unknown recipe;
  /// parameters out of range are reported and clamped.
  static std::shared_ptr<const AudioClip> make(std::string_view recipe, const ClipParams& params = {});

  /// As make(), but asking again for the same recipe and parameters returns the same clip, so
  /// many sources share one engine loop.
  std::shared_ptr<const AudioClip> get(std::string_view recipe, const ClipParams& params = {});
  /// Forgets the made clips; voices playing them keep their own references.
  void clear() { cache_.clear(); }

 private:
  struct Entry {
    std::string recipe;
    ClipParams params;
    std::shared_ptr<const AudioClip> clip;
  };
  std::vector<Entry> cache_;
};

}  // namespace engine
