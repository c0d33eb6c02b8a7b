#pragma once
// A particle system's simulation: emits particles while playing, moves them under gravity, and
// turns the living ones into billboards. Particles live in world space, so those already emitted
// stay where they are when the emitter moves. Random choices come from a generator seeded at
// construction, so the same seed and the same steps give the same particles.

#include "engine/render/Billboard.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class ParticleEmitter {
 public:
  enum class Preset : std::uint8_t { Rain, Snow, Grain, Spray };

  struct Settings {
    /// Particles emitted per second while playing.
    float rate = 50;
    /// Seconds a particle lives.
    float lifetime = 1;
    /// Start speed along `direction`, varied by +-`speedJitter` (a fraction of it).
    float speed = 1;
    float speedJitter = 0.2f;
    /// Emission direction in the emitter's frame, spread over a cone of this half-angle (degrees).
    glm::vec3 direction{0, 0, 1};
    float spread = 10;
    /// Downward acceleration in m/s^2 (world -Y).
    float gravity = 0;
    /// Particles start anywhere in a box of these half-extents around the emitter (its frame).
    glm::vec3 extent{0, 0, 0};
    glm::vec2 size{0.1f, 0.1f};
    glm::vec4 colour{1, 1, 1, 1};
    /// Fraction of the lifetime over which a particle fades out at its end.
    float fadeOut = 0.2f;
    std::uint32_t maxParticles = 1000;
  };

  static Settings preset(Preset preset);

  ParticleEmitter();
  explicit ParticleEmitter(const Settings& settings, std::uint32_t seed = 1);

  /// Settings may change at any time; particles already out keep their motion.
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }

  /// Starts emitting (no effect while already playing).
  void play();
  /// Stops emitting; particles already out live to the end of their lifetime.
  void stop();
  bool isPlaying() const { return playing_; }
  /// Removes every particle at once.
  void clear();
  /// Restarts the random sequence, as if newly constructed with this seed.
  void reseed(std::uint32_t seed);

  /// Advances `dt` seconds: ages and moves particles, removes the expired ones, and emits new ones
  /// from the emitter's pose if playing.
  void simulate(float dt, const glm::vec3& position, const glm::quat& rotation);
  std::size_t count() const { return particles_.size(); }
  /// Appends a billboard per living particle.
  void appendBillboards(std::vector<Billboard>& out) const;

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };

  float random01();
  float randomSigned() { return random01() * 2.0f - 1.0f; }
  /// One new particle that was born `age` seconds before the end of the current step.
  void emit(float age, const glm::vec3& position, const glm::quat& rotation);

  Settings settings_;
  std::vector<Particle> particles_;
  std::uint32_t state_ = 0;
  float owed_ = 0;
  bool playing_ = false;
};

}  // namespace engine
