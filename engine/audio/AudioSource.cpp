/*
 * Keeps a component's stored settings and the mixer voice that plays them in step. The setters
 * write to both, while prepare() pushes all settings to the voice and so also picks up values
 * written directly into them. A record of the last clip and group applied lets prepare() skip
 * those two steps when nothing changed. play() depends on prepare() having run first, since that
 * is where the voice gets its mixer and clip.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Settings::describe(Fields& f) {
  f("clip", clip);
  f("clipPitch", clipPitch);
  f("clipLength", clipLength);
  f("clipSeed", clipSeed);
  f("loop", loop);
  f("volume", volume);
  f("pitch", pitch);
  f("group", group);
  f("playOnEnable", playOnEnable);
}

// The settings go into the same Fields as the base component's own, with no nesting, so their
// names share one level.
void AudioSource::describe(Fields& fields) {
  Component::describe(fields);
  settings_.describe(fields);
}

// Quiet on purpose: without an audio system this leaves reportedNoSystem_ unset, so the first
// play() can still log it.
void AudioSource::onCreate() { prepare(false); }

void AudioSource::onEnable() {
  // Testing for an empty clip here spares a source without one the "no clip" warning on every
  // enable.
  if (settings_.playOnEnable && !settings_.clip.empty()) play();
}

void AudioSource::onDisable() { voice_.stop(); }

void AudioSource::onDestroy() { voice_ = Voice(); }

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    logWarning("audio source on '{}' is disabled or inactive and does not play", object().path());
    return;
  }
  if (!prepare(true)) return;
  if (!voice_.clip()) {
    // An unknown recipe was already reported when the clip was made.
    if (settings_.clip.empty()) logWarning("audio source on '{}' has no clip to play", object().path());
    return;
  }
  voice_.play();
}

void AudioSource::stop() { voice_.stop(); }

bool AudioSource::isPlaying() const { return voice_.isPlaying(); }

double AudioSource::time() const { return voice_.time(); }

void AudioSource::setClip(std::string_view recipe, const ClipParams& params) {
  settings_.clip = std::string(recipe);
  settings_.clipPitch = params.pitch;
  settings_.clipLength = params.length;
  settings_.clipSeed = params.seed;
  voice_.stop();
  if (world().subsystem<AudioSystem>()) prepare(false);
}

void AudioSource::setLoop(bool loop) {
  // Stored as well as sent to the voice, because prepare() hands the stored value to any voice it
  // creates later.
  settings_.loop = loop;
  voice_.setLoop(loop);
}

void AudioSource::setVolume(float volume) {
  // Tested before the clamp, because std::clamp would pass NaN through.
  if (std::isnan(volume)) {
    logWarning("audio source on '{}': volume is not a number; kept at {}", object().path(), settings_.volume);
    return;
  }
  settings_.volume = std::clamp(volume, 0.0f, 1.0f);
  voice_.setVolume(settings_.volume);
}

void AudioSource::setPitch(float pitch) {
  if (std::isnan(pitch)) {
    logWarning("audio source on '{}': pitch is not a number; kept at {}", object().path(), settings_.pitch);
    return;
  }
  settings_.pitch = std::clamp(pitch, Voice::kMinPitch, Voice::kMaxPitch);
  voice_.setPitch(settings_.pitch);
}

bool AudioSource::setGroup(std::string_view group) {
  AudioSystem* system = world().subsystem<AudioSystem>();
  // Checked before storing, so a refused name leaves both the setting and the voice's routing
  // unchanged.
  if (system && !system->mixer().hasGroup(group)) {
    logWarning("audio source on '{}': the mixer has no group '{}'; staying in '{}'", object().path(), group,
               settings_.group);
    return false;
  }
  settings_.group = std::string(group);
  if (system) prepare(false);
  return true;
}

ClipParams AudioSource::clipParams() const {
  return {.pitch = settings_.clipPitch, .length = settings_.clipLength, .seed = settings_.clipSeed};
}

bool AudioSource::prepare(bool report) {
  AudioSystem* system = world().subsystem<AudioSystem>();
  if (!system) {
    if (report && !reportedNoSystem_) {
      reportedNoSystem_ = true;
      logWarning("audio source on '{}' stays silent: the world has no audio system", object().path());
    }
    return false;
  }
  // A voice whose mixer went away (the audio system was replaced) starts over on the new one.
  if (!voice_.attached()) {
    voice_ = Voice(system->mixer());
    // Clearing the record makes both tests below succeed, so the new voice gets its group and clip
    // even if the settings did not change.
    applied_ = {};
  }
  // Must come before the voice calls below, which pass on volume and pitch as stored.
  sanitize();
  voice_.setLoop(settings_.loop);
  voice_.setVolume(settings_.volume);
  voice_.setPitch(settings_.pitch);
  if (!applied_.group || applied_.groupName != settings_.group) applyGroup();
  // The flag matters for an empty recipe, which would otherwise equal the blank record and look
  // already applied.
  if (!applied_.clip || applied_.recipe != settings_.clip || applied_.params != clipParams()) applyClip(*system);
  return true;
}

void AudioSource::applyClip(AudioSystem& system) {
  // Recorded before the lookup, so a recipe that yields no clip is not requested and logged again
  // until the recipe or its parameters change.
  applied_.clip = true;
  applied_.recipe = settings_.clip;
  applied_.params = clipParams();
  if (settings_.clip.empty()) {
    voice_.setClip(nullptr);
    return;
  }
  auto clip = system.clips().get(settings_.clip, applied_.params);
  if (!clip) logWarning("audio source on '{}' has nothing to play: no clip from '{}'", object().path(), settings_.clip);
  voice_.setClip(std::move(clip));
}

void AudioSource::applyGroup() {
  applied_.group = true;
  applied_.groupName = settings_.group;
  // Voice::setGroup reports an unknown name; the voice then stays where it was.
  voice_.setGroup(settings_.group);
}

// Values that came from a file rather than the setters.
void AudioSource::sanitize() {
  // The negated range test also catches NaN, which fails both comparisons: 1.5 becomes 1, -0.2
  // becomes 0 and NaN becomes 1. Storing the result keeps the next prepare() from warning again.
  if (!(settings_.volume >= 0.0f && settings_.volume <= 1.0f)) {
    const float fixed = std::isnan(settings_.volume) ? 1.0f : std::clamp(settings_.volume, 0.0f, 1.0f);
    logWarning("audio source on '{}': volume {} is outside 0..1; using {}", object().path(), settings_.volume, fixed);
    settings_.volume = fixed;
  }
  if (!(settings_.pitch >= Voice::kMinPitch && settings_.pitch <= Voice::kMaxPitch)) {
    const float fixed = std::isnan(settings_.pitch) ? 1.0f : std::clamp(settings_.pitch, Voice::kMinPitch, Voice::kMaxPitch);
    logWarning("audio source on '{}': pitch {} is outside {}..{}; using {}", object().path(), settings_.pitch,
               Voice::kMinPitch, Voice::kMaxPitch, fixed);
    settings_.pitch = fixed;
  }
}

}  // namespace engine
