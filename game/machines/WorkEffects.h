#pragma once
// What a machine shows and plays while its work runs: trail objects (the ground painters and
// whatever else rides with them), work sounds and particle effects. Each helper follows the work flag it is given and skips what the scene left unset,
// so a toggle reads as the list of its effects.

#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Object;
class ParticleSystem;
}  // namespace engine

/// Shows `trail` exactly while `working`.
void ShowWhileWorking(const engine::Ref<engine::Object>& trail, bool working);
/// Plays `sound` from the start when `working`, stops it otherwise.
void PlayWhileWorking(const engine::Ref<engine::AudioSource>& sound, bool working);
/// Plays `effect` when `working`, stops its emission otherwise (particles already out fade).
void PlayWhileWorking(const engine::Ref<engine::ParticleSystem>& effect, bool working);
/// The same for a flow decided every physics step: a running effect goes on rather than
/// starting again.
void KeepPlayingWhile(const engine::Ref<engine::ParticleSystem>& effect, bool flowing);
