/*
 * Drives a particle emitter from a scene object's fields and pose. refresh() compares preset and
 * settings with the copy last applied and passes on any change; play(), emitter() and the late
 * update call it first, so plain edits to the fields take effect without a setter. The late update
 * then steps the simulation at the object's current position and rotation.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Both lookups read this table; the warning in refresh() spells the names out separately and needs
// the same edit.
constexpr std::array<std::pair<std::string_view, ParticleEmitter::Preset>, 4> kPresets{{
    {"rain", ParticleEmitter::Preset::Rain},
    {"snow", ParticleEmitter::Preset::Snow},
    {"grain", ParticleEmitter::Preset::Grain},
    {"spray", ParticleEmitter::Preset::Spray},
}};

}  // namespace

std::optional<ParticleEmitter::Preset> ParticleSystem::presetFromName(std::string_view name) {
  for (const auto& [n, p] : kPresets) {
    if (n == name) return p;
  }
  return std::nullopt;
}

std::string_view ParticleSystem::presetName(ParticleEmitter::Preset preset) {
  for (const auto& [n, p] : kPresets) {
    if (p == preset) return n;
  }
  return "";
}

void ParticleSystem::refresh() {
  if (applied_ && applied_->preset == preset && applied_->settings.sameAs(settings)) return;
  // Recorded before the values are tried, so an unknown preset or an out-of-range setting warns
  // once per change and not every frame.
  applied_ = Applied{preset, settings};
  if (!preset.empty()) {
    if (auto p = presetFromName(preset)) {
      emitter_.settings() = ParticleEmitter::preset(*p);
      return;
    }
    logWarning("ParticleSystem on '{}': unknown preset '{}' (known: rain, snow, grain, spray); its settings are used",
               object().path(), preset);
  }
  std::string problem;
  emitter_.settings() = settings.toEmitter(problem);
  if (!problem.empty()) logWarning("ParticleSystem on '{}': settings: {}", object().path(), problem);
}

ParticleEmitter& ParticleSystem::emitter() {
  refresh();
  return emitter_;
}

void ParticleSystem::play() {
  refresh();
  emitter_.play();
}

void ParticleSystem::stop() { emitter_.stop(); }

void ParticleSystem::onCreate() {
  // Each system takes one draw from the world's generator, so the order of creation affects which
  // particles each one shows.
  emitter_.reseed(static_cast<std::uint32_t>(world().random().next()));
  refresh();
}

void ParticleSystem::onEnable() {
  if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
  emitter_.stop();
  emitter_.clear();
}

void ParticleSystem::onLateUpdate() {
  refresh();
  emitter_.simulate(time().deltaTime(), transform().position(), transform().rotation());
}

void ParticleSystem::describe(Fields& f) {
  f("preset", preset);
  f("playOnEnable", playOnEnable);
  f("settings", settings);
}

}  // namespace engine
