/*
 * Keeps one sound controller per world within reach and turns the stored 0-to-1 switches into
 * mixer decibels. At creation a controller claims the static slot and sees that the switches
 * exist; at start it passes them to the mixer and launches the mute loop; at destruction it gives
 * the slot back. Callers go through instance, which reuses, searches or spawns in that order. A
 * missing mixer, source or store skips the step that needs it.
 */
#include "game/menu/AudioController.h"

#include "engine/assets/Spawn.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "game/common/Singleton.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A stored switch is meant to be 0 or 1; anything else (a hand-edited store) stays within the
// range of silence to full volume instead of driving the mix above 0 dB.
float switchDb(float value) {
  // std::clamp would hand a NaN straight through, so non-finite values become 0 first. A stored 3
  // becomes 1, hence 0 dB, and 0.5 gives -40 dB.
  const float v = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  return v * 80.0f - 80.0f;
}

}  // namespace

AudioController* AudioController::instance(engine::World& world) {
  // The slot is static and so shared between worlds; a controller of another world must leave it
  // before the search.
  if (Instance && &Instance->world() != &world) Instance.reset();
  if (!Instance) {
    for (AudioController* a : world.findAll<AudioController>()) {
      if (!a->object().destroyRequested() && !a->duplicate()) {
        Instance.reset(a);
        break;
      }
    }
  }
  if (!Instance) {
    engine::Object* made = engine::spawnTemplate(world, kTemplate);
    AudioController* controller = made ? made->getComponentInChildren<AudioController>(true) : nullptr;
    if (!controller) {
      engine::logError("no audio controller: the template '{}' could not be spawned or has none", kTemplate);
      // A spawned object without a controller is of no use here and would otherwise stay in the
      // world.
      if (made) world.destroy(*made);
      return nullptr;
    }
    Instance.reset(controller);
  }
  return Instance.get();
}

void AudioController::PlayClick(engine::World& world) {
  if (AudioController* audio = instance(world)) audio->PlayOnButtonClick();
}

engine::Mixer* AudioController::Mixer() const {
  auto* audio = world().subsystem<engine::AudioSystem>();
  return audio ? &audio->mixer() : nullptr;
}

void AudioController::PlayOnButtonClick() {
  if (engine::AudioSource* s = ButtonClick.get()) s->play();
}

void AudioController::PlayCelebarationClick() {
  if (engine::AudioSource* s = celebaration.get()) s->play();
}

void AudioController::ChangeVolumeMusic(float music) {
  if (engine::Mixer* mixer = Mixer()) mixer->setFloat(engine::AudioSystem::kMusicVolume, switchDb(music));
}

void AudioController::ChangeVolumeSound(float sound) {
  // Kept as passed, before the clamp, and even when there is no mixer.
  SoundsVolume = sound;
  if (engine::Mixer* mixer = Mixer()) mixer->setFloat(engine::AudioSystem::kEffectsVolume, switchDb(sound));
}

void AudioController::SetVolumeMute(float volume) {
  Audios.clear();
  for (engine::AudioSource* source : world().findAll<engine::AudioSource>()) Audios.emplace_back(source);
  // Written as a negation so that NaN stops here too. With 0 the list is rebuilt but no volume
  // changes.
  if (!(volume > 0)) return;
  for (const engine::Ref<engine::AudioSource>& source : Audios) {
    if (source && source.get() != BackGroundMusic.get()) source->setVolume(volume);
  }
}

engine::Routine AudioController::UpdateChecker() {
  for (;;) {
    // A pause is noticed at the next look, so sound can run on for about half a second after the
    // time scale reaches 0.
    if (engine::Mixer* mixer = Mixer()) mixer->setListenerVolume(world().time().timeScale() == 0.0f ? 0.0f : 1.0f);
    co_await engine::waitRealSeconds(kMuteCheckSeconds);
  }
}

void AudioController::UpdateCheckerCall() { startRoutine(UpdateChecker()); }

void AudioController::createSwitches() {
  engine::Settings* s = Store::of(world());
  if (!s || StoredKeys::IsMusicAuio().has(*s)) return;
  StoredKeys::IsMusicAuio().set(*s, *StoredKeys::IsMusicAuio().initial());
  StoredKeys::IsSoundAuio().set(*s, *StoredKeys::IsSoundAuio().initial());
}

void AudioController::onCreate() {
  duplicate_ = !singleton_detail::claim(*this, Instance);
  if (!duplicate_) object().setName(kTemplate);
  createSwitches();
}

void AudioController::onStart() {
  // Without a store there are no switches to apply; the mix stays as the mixer starts it.
  if (engine::Settings* s = Store::of(world())) {
    ChangeVolumeSound(StoredKeys::IsSoundAuio().get(*s));
    ChangeVolumeMusic(StoredKeys::IsMusicAuio().get(*s));
  }
  startRoutine(UpdateChecker());
}

void AudioController::onDestroy() {
  // A duplicate being destroyed must not empty the slot that the surviving controller holds.
  if (Instance.get() == this) Instance.reset();
}

void AudioController::describe(engine::Fields& f) {
  f("BackGroundMusic", BackGroundMusic);
  f("ButtonClick", ButtonClick);
  f("celebaration", celebaration);
  f("SoundsVolume", SoundsVolume);
}
