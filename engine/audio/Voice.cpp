/*
 * Gives the main thread a handle to one slot in a mixer. The constructor acquires the slot, and
 * nearly every later call goes through edit(), which checks that the mixer still exists, locks it
 * and matches index and generation before touching the slot. A failed check makes setters do
 * nothing and getters return a fallback. The mixer itself moves the position on and ends
 * one-shots, so the playback getters report its progress.
 */
#include "engine/audio/Voice.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

Voice::Voice(Mixer& mixer) : mixer_(mixer.self_) {
  std::lock_guard lock(mixer.mutex_);
  index_ = mixer.acquireSlot();
  generation_ = mixer.slots_[index_].generation;
}

Voice::~Voice() { detach(); }

// Only the mixer link decides ownership. Clearing it in the source keeps its destructor from
// releasing the slot that now belongs here.
Voice::Voice(Voice&& other) noexcept
    : mixer_(std::move(other.mixer_)), index_(other.index_), generation_(other.generation_) {
  other.mixer_.reset();
}

Voice& Voice::operator=(Voice&& other) noexcept {
  if (this != &other) {
    // The slot held so far must be released before its index is overwritten, or nothing could free
    // it later.
    detach();
    mixer_ = std::move(other.mixer_);
    index_ = other.index_;
    generation_ = other.generation_;
    other.mixer_.reset();
  }
  return *this;
}

void Voice::detach() {
  std::shared_ptr<Mixer*> owner = mixer_.lock();
  mixer_.reset();
  if (!owner) return;
  Mixer& mixer = **owner;
  // Declared outside the locked block, so a clip whose last reference this is gets freed after the
  // mutex is unlocked.
  std::shared_ptr<const AudioClip> dropped;
  {
    std::lock_guard lock(mixer.mutex_);
    if (mixer.slot(index_, generation_) != nullptr) dropped = mixer.releaseSlot(index_);
  }
}

// Runs `f(mixer, slot)` under the mixer's lock. Returns what `f` returns, wrapped in an optional
// that is empty when the voice is detached.
template <class F>
auto Voice::edit(F&& f) const {
  using R = std::invoke_result_t<F, Mixer&, Mixer::Slot&>;
  // There is no optional<void>, so callables without a result report plain success as a bool
  // instead.
  constexpr bool kVoid = std::is_void_v<R>;
  using Result = std::conditional_t<kVoid, bool, std::optional<R>>;
  Result result{};
  std::shared_ptr<Mixer*> owner = mixer_.lock();
  if (!owner) return result;
  Mixer& mixer = **owner;
  // The callable runs with the mutex held, so it may use findGroup() but not the mixer's public
  // methods, which would lock again.
  std::lock_guard lock(mixer.mutex_);
  Mixer::Slot* s = mixer.slot(index_, generation_);
  if (s == nullptr) return result;
  if constexpr (kVoid) {
    f(mixer, *s);
    result = true;
  } else {
    result = f(mixer, *s);
  }
  return result;
}

bool Voice::attached() const {
  return edit([](Mixer&, Mixer::Slot&) {});
}

void Voice::setClip(std::shared_ptr<const AudioClip> clip) {
  // The old clip is let go after the lock, so a large clip is never freed while the audio thread waits.
  std::shared_ptr<const AudioClip> old;
  edit([&](Mixer&, Mixer::Slot& s) {
    old = std::exchange(s.clip, std::move(clip));
    s.playing = false;
    // A position left from a longer clip could lie beyond the end of the new one, and mixVoice()
    // reads at it without a check.
    s.position = 0.0;
  });
}

std::shared_ptr<const AudioClip> Voice::clip() const {
  return edit([](Mixer&, Mixer::Slot& s) { return s.clip; }).value_or(nullptr);
}

void Voice::setLoop(bool loop) {
  edit([&](Mixer&, Mixer::Slot& s) { s.loop = loop; });
}

bool Voice::loop() const {
  return edit([](Mixer&, Mixer::Slot& s) { return s.loop; }).value_or(false);
}

void Voice::setVolume(float volume) {
  if (std::isnan(volume)) {
    logWarning("voice: volume that is not a number ignored");
    return;
  }
  edit([&](Mixer&, Mixer::Slot& s) { s.volume = std::clamp(volume, 0.0f, 1.0f); });
}

float Voice::volume() const {
  return edit([](Mixer&, Mixer::Slot& s) { return s.volume; }).value_or(0.0f);
}

void Voice::setPitch(float pitch) {
  if (std::isnan(pitch)) {
    logWarning("voice: pitch that is not a number ignored");
    return;
  }
  if (pitch < kMinPitch || pitch > kMaxPitch) {
    logWarning("voice: pitch {} is outside [{}, {}]; clamped", pitch, kMinPitch, kMaxPitch);
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  }
  edit([&](Mixer&, Mixer::Slot& s) { s.pitch = pitch; });
}

float Voice::pitch() const {
  return edit([](Mixer&, Mixer::Slot& s) { return s.pitch; }).value_or(1.0f);
}

bool Voice::setGroup(std::string_view group) {
  // Three outcomes: empty when detached, which returns false without a log line; false for an
  // unknown name; true when routed. The warning waits until the lock is gone.
  const auto found = edit([&](Mixer& m, Mixer::Slot& s) {
    const int index = m.findGroup(group);
    if (index >= 0) s.group = index;
    return index >= 0;
  });
  if (found.has_value() && !*found) logWarning("voice: no mixer group '{}'; routing unchanged", group);
  return found.value_or(false);
}

std::string Voice::group() const {
  return edit([](Mixer& m, Mixer::Slot& s) { return m.groups_[s.group].name; }).value_or(std::string());
}

// Calling this on a playing voice restarts it from the first frame.
void Voice::play() {
  const auto hasClip = edit([](Mixer&, Mixer::Slot& s) {
    if (!s.clip) return false;
    s.playing = true;
    s.position = 0.0;
    s.fresh = true;
    return true;
  });
  if (hasClip.has_value() && !*hasClip) logWarning("voice: play() with no clip; nothing plays");
}

void Voice::stop() {
  edit([](Mixer&, Mixer::Slot& s) {
    s.playing = false;
    s.position = 0.0;
  });
}

bool Voice::isPlaying() const {
  return edit([](Mixer&, Mixer::Slot& s) { return s.playing; }).value_or(false);
}

// Counts time in the clip, not time elapsed: at pitch 2 it runs twice as fast, and a loop takes it
// back towards 0 on each lap.
double Voice::time() const {
  return edit([](Mixer&, Mixer::Slot& s) { return s.position / AudioClip::kSampleRate; }).value_or(0.0);
}

}  // namespace engine
