#pragma once
// A particle effect on a scene object: rain, snow, a grain stream, a spray, or one described in
// full. It moves on by the frame's scaled time in the late-update stage, so it freezes while the
// time scale is 0, and draws the particles it has. Its random choices are seeded from the world's
// generator when it is created, so a run with the same seed repeats the same particles.
//
// `preset` names one of the built-in looks ("rain", "snow", "grain", "spray"); leave it empty to
// use `settings` instead. The emitter follows these settings whenever they change. Disabling the
// component stops it and removes its particles; enabling it plays again when playOnEnable is set.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ParticleSystem : public Component {
 public:
  // Settings, configured by scene content.
  std::string preset;
  bool playOnEnable = true;
  ParticleSettings settings;

  /// Null draws the default soft round dots.
  std::shared_ptr<Material> material;

  static std::optional<ParticleEmitter::Preset> presetFromName(std::string_view name);
  static std::string_view presetName(ParticleEmitter::Preset preset);
  void setPreset(ParticleEmitter::Preset preset) { this->preset = presetName(preset); }

  void play();
  /// Stops emitting; the particles already out live on.
  void stop();
  bool isPlaying() const { return emitter_.isPlaying(); }
  /// Removes every particle at once.
  void clear() { emitter_.clear(); }
  /// The simulation. Changes made to its settings here last until `preset` or `settings` change.
  ParticleEmitter& emitter();
  std::size_t particleCount() const { return emitter_.count(); }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onLateUpdate() override;
  void describe(Fields& f) override;

 private:
  void refresh();

  ParticleEmitter emitter_;
  struct Applied {
    std::string preset;
    ParticleSettings settings;
  };
  std::optional<Applied> applied_;
};

}  // namespace engine
