/*
 * Switches trail objects, sounds and particle effects to match a work flag, passing over
 * references that are unset.
 */
#include "game/machines/WorkEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

void ShowWhileWorking(const engine::Ref<engine::Object>& trail, bool working) {
  if (engine::Object* o = trail.get()) o->setActive(working);
}

void PlayWhileWorking(const engine::Ref<engine::AudioSource>& sound, bool working) {
  engine::AudioSource* s = sound.get();
  if (!s) return;
  if (working) s->play();
  else s->stop();
}

void PlayWhileWorking(const engine::Ref<engine::ParticleSystem>& effect, bool working) {
  engine::ParticleSystem* e = effect.get();
  if (!e) return;
  if (working) e->play();
  else e->stop();
}

void KeepPlayingWhile(const engine::Ref<engine::ParticleSystem>& effect, bool flowing) {
  engine::ParticleSystem* e = effect.get();
  // Acts only on a change: a flow that stays true over 50 steps starts the effect once, not 50
  // times.
  if (e && e->isPlaying() != flowing) PlayWhileWorking(effect, flowing);
}

