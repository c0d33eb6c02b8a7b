#pragma once
// A particle emitter's settings as scene files write them (colours as {"r","g","b","a"}), with
// the limits that keep a mistyped file from asking for millions of particles.

#include "engine/core/Color.h"
#include "engine/render/ParticleEmitter.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace engine {

class Fields;

struct ParticleSettings {
  static constexpr float kMaxRate = 20000;
  static constexpr float kMaxLifetime = 60;
  static constexpr int kMaxParticles = 20000;

  float rate = 50;
  float lifetime = 1;
  float speed = 1;
  float speedJitter = 0.2f;
  glm::vec3 direction{0, 0, 1};
  float spread = 10;
  float gravity = 0;
  glm::vec3 extent{0, 0, 0};
  glm::vec2 size{0.1f, 0.1f};
  Color colour;
  float fadeOut = 0.2f;
  int maxParticles = 1000;

  static ParticleSettings of(const ParticleEmitter::Settings& settings);
  /// The emitter's settings; values out of range are brought into it, each noted in `problem`.
  ParticleEmitter::Settings toEmitter(std::string& problem) const;

  /// Equal, with floats compared by their bits (see BitEqual.h).
  bool sameAs(const ParticleSettings& other) const;

  void describe(Fields& f);
  friend bool operator==(const ParticleSettings&, const ParticleSettings&) = default;
};

}  // namespace engine
