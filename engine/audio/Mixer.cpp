/*
 * Turns the clips held in voice slots into one stereo buffer. The named setters look up an index
 * and store a value under the mutex; mix() takes the same mutex, resolves the group gains in one
 * pass, lets mixVoice() add each playing slot to the buffer and bends the sum with softClamp().
 * Groups and slots are referred to by index, which works because neither vector ever shrinks. The
 * find, slot and Locked helpers take no lock themselves, and the mutex is not recursive, so code
 * holding it must not call the public methods.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr float kKnee = 0.8f;

// The bend is worked out on the magnitude and the sign put back, so both half-waves are shaped
// alike. An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
float softClamp(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  // Continues the straight line with the same slope at the knee, then bends towards 1.
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return std::copysign(bent, x);
}

}  // namespace

Mixer::Mixer() : self_(std::make_shared<Mixer*>(this)) {
  // Master is pushed by hand because addGroup() insists on an existing parent. Its parent of -1 is
  // what ends the walk in chainGainLocked().
  groups_.push_back({"Master", -1, 0.0f, 1.0f});
  chainGains_.resize(1);
  addGroup("Music");
  addGroup("Effects");
}

Mixer::~Mixer() = default;

int Mixer::findGroup(std::string_view name) const {
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Mixer::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Mixer::addGroup(std::string_view name, std::string_view parent) {
  std::lock_guard lock(mutex_);
  if (name.empty()) {
    logWarning("mixer: a group needs a name");
    return false;
  }
  if (findGroup(name) >= 0) {
    logWarning("mixer: group '{}' already exists", name);
    return false;
  }
  const int parentIndex = findGroup(parent);
  if (parentIndex < 0) {
    logWarning("mixer: group '{}' names an unknown parent group '{}'", name, parent);
    return false;
  }
  // Appending after the parent was found gives the new group the higher index, the order mix()
  // relies on.
  groups_.push_back({std::string(name), parentIndex, 0.0f, 1.0f});
  chainGains_.resize(groups_.size());
  return true;
}

bool Mixer::hasGroup(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return findGroup(name) >= 0;
}

// Keeps the level and its linear gain in step, so mix() needs no pow() per buffer. A request of
// -200 dB is stored as -80 and gives a gain of exactly 0.
void Mixer::setGroupDb(int group, float db) {
  Group& g = groups_[group];
  g.db = std::clamp(db, kSilenceDb, kMaxDb);
  g.gain = dbToGain(g.db);
}

bool Mixer::setGroupVolume(std::string_view group, float db) {
  std::lock_guard lock(mutex_);
  const int index = findGroup(group);
  if (index < 0) {
    logWarning("mixer: no group '{}' to set the volume of", group);
    return false;
  }
  if (std::isnan(db)) {
    logWarning("mixer: group '{}' given a volume that is not a number; kept at {} dB", group, groups_[index].db);
    return false;
  }
  setGroupDb(index, db);
  return true;
}

bool Mixer::groupVolume(std::string_view group, float& db) const {
  std::lock_guard lock(mutex_);
  const int index = findGroup(group);
  if (index < 0) return false;
  db = groups_[index].db;
  return true;
}

// Multiplies from the group up to Master: two levels with a gain of 0.5 each give 0.25. It works
// without the chainGains_ scratch, which is current only during mix().
float Mixer::chainGainLocked(int group) const {
  float gain = 1.0f;
  for (int g = group; g >= 0; g = groups_[g].parent) gain *= groups_[g].gain;
  return gain;
}

float Mixer::chainGain(std::string_view group) const {
  std::lock_guard lock(mutex_);
  const int index = findGroup(group);
  return index < 0 ? 0.0f : chainGainLocked(index);
}

bool Mixer::exposeParameter(std::string_view name, std::string_view group) {
  std::lock_guard lock(mutex_);
  if (name.empty()) {
    logWarning("mixer: an exposed parameter needs a name");
    return false;
  }
  if (findParameter(name) >= 0) {
    logWarning("mixer: parameter '{}' is already exposed", name);
    return false;
  }
  const int index = findGroup(group);
  if (index < 0) {
    logWarning("mixer: parameter '{}' names an unknown group '{}'", name, group);
    return false;
  }
  // A second parameter on the same group would let two names overwrite one stored level.
  for (const Parameter& p : parameters_) {
    if (p.group == index) {
      logWarning("mixer: parameter '{}' refused: group '{}' is already driven by '{}'", name, group, p.name);
      return false;
    }
  }
  parameters_.push_back({std::string(name), index});
  return true;
}

bool Mixer::setFloat(std::string_view name, float db) {
  std::lock_guard lock(mutex_);
  const int index = findParameter(name);
  if (index < 0) {
    logWarning("mixer: no exposed parameter '{}'", name);
    return false;
  }
  if (std::isnan(db)) {
    logWarning("mixer: parameter '{}' given a value that is not a number; left unchanged", name);
    return false;
  }
  setGroupDb(parameters_[index].group, db);
  return true;
}

bool Mixer::getFloat(std::string_view name, float& db) const {
  std::lock_guard lock(mutex_);
  const int index = findParameter(name);
  if (index < 0) {
    logWarning("mixer: no exposed parameter '{}' to read", name);
    return false;
  }
  db = groups_[parameters_[index].group].db;
  return true;
}

void Mixer::setListenerVolume(float volume) {
  if (std::isnan(volume)) {
    logWarning("mixer: listener volume that is not a number ignored");
    return;
  }
  std::lock_guard lock(mutex_);
  listener_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::listenerVolume() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

int Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return liveVoices_;
}

uint32_t Mixer::acquireSlot() {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // The reference is taken only after emplace_back(), which may move the slots. Assigning a new
  // Slot would put the generation back to 1, so it is carried across; otherwise an id from an
  // earlier owner could match again.
  Slot& s = slots_[index];
  const uint32_t generation = s.generation;
  s = Slot{};
  s.generation = generation;
  s.live = true;
  ++liveVoices_;
  return index;
}

// Hands the clip to the caller instead of dropping it, so the last reference can go after the
// mutex is released. Once the generation rises from 1 to 2, an id still holding 1 finds nothing,
// even if the slot is live again.
std::shared_ptr<const AudioClip> Mixer::releaseSlot(uint32_t index) {
  Slot& s = slots_[index];
  std::shared_ptr<const AudioClip> clip = std::move(s.clip);
  s.live = false;
  s.playing = false;
  ++s.generation;
  freeSlots_.push_back(index);
  --liveVoices_;
  return clip;
}

Mixer::Slot* Mixer::slot(uint32_t index, uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  Slot& s = slots_[index];
  return s.live && s.generation == generation ? &s : nullptr;
}

const Mixer::Slot* Mixer::slot(uint32_t index, uint32_t generation) const {
  return const_cast<Mixer*>(this)->slot(index, generation);
}

void Mixer::mix(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  // mixVoice() adds to what is already in the buffer, so it has to start at zero.
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  std::lock_guard lock(mutex_);
  for (size_t g = 0; g < groups_.size(); ++g) {
    const int parent = groups_[g].parent;
    chainGains_[g] = groups_[g].gain * (parent < 0 ? 1.0f : chainGains_[parent]);
  }
  for (Slot& voice : slots_) {
    if (!voice.live || !voice.playing || !voice.clip) continue;
    mixVoice(voice, voice.volume * chainGains_[voice.group] * listener_, out, frames);
  }
  // Applied once to the finished sum, since voices below the knee can pass it together: two at 0.6
  // reach 1.2.
  for (int i = 0; i < 2 * frames; ++i) out[i] = softClamp(out[i]);
}

void Mixer::mixVoice(Slot& voice, float target, float* out, int frames) {
  const AudioClip& clip = *voice.clip;
  const int length = clip.frames();
  if (length == 0) {
    voice.playing = false;
    return;
  }
  float gain = voice.fresh ? target : voice.gain;
  voice.fresh = false;
  const double rate = voice.pitch;
  double pos = voice.position;

  if (gain == 0.0f && target == 0.0f) {
    // Inaudible: keep time moving without touching the samples.
    pos += rate * frames;
    if (pos >= length) {
      if (voice.loop) {
        // One silent buffer can cover several laps, so a single subtraction would not do: 1024
        // frames at pitch 1 from the start of a 300-frame loop end at 124.
        pos = std::fmod(pos, static_cast<double>(length));
      } else {
        voice.playing = false;
        pos = 0.0;
      }
    }
    voice.position = pos;
    voice.gain = 0.0f;
    return;
  }

  // Worked out anew for each buffer from the gain reached so far. Going from 0 to 1 takes steps of
  // 1/256, so a 1024-frame buffer completes the glide in its first quarter.
  const float step = (target - gain) / kRampFrames;
  const float* samples = clip.samples().data();
  const int channels = clip.channels();
  const int right = channels - 1;  // a mono clip's one sample feeds both sides
  for (int f = 0; f < frames; ++f) {
    if (gain != target) {
      gain += step;
      if ((step > 0.0f && gain > target) || (step < 0.0f && gain < target)) gain = target;
    }
    // Linear interpolation: position 10.25 takes three quarters of frame 10 and one quarter of
    // frame 11.
    const int i0 = static_cast<int>(pos);
    const float t = static_cast<float>(pos - i0);
    const float* a = samples + static_cast<size_t>(i0) * channels;
    float l1 = 0.0f;
    float r1 = 0.0f;
    // Between the last frame and the next, a loop reads its first frame and a one-shot fades to 0.
    if (i0 + 1 < length) {
      l1 = a[channels];
      r1 = a[channels + right];
    } else if (voice.loop) {
      l1 = samples[0];
      r1 = samples[right];
    }
    out[2 * f] += gain * (a[0] + (l1 - a[0]) * t);
    out[2 * f + 1] += gain * (a[right] + (r1 - a[right]) * t);
    pos += rate;
    if (pos >= length) {
      if (!voice.loop) {
        voice.playing = false;
        pos = 0.0;
        break;
      }
      pos = std::fmod(pos, static_cast<double>(length));
    }
  }
  voice.position = pos;
  voice.gain = gain;
}

}  // namespace engine
