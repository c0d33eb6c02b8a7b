/*
 * Ages and moves living particles, drops the expired ones, then turns rate times dt into whole
 * births and carries the fraction in owed_ to the next step. Births fall partway through a step,
 * so emit() advances each newborn by its own age. Every random choice draws from state_ in a fixed
 * order, so adding or reordering draws changes what a given seed produces.
 */
#include "engine/render/ParticleEmitter.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Fields a case leaves out keep their defaults, so Rain has no gravity and falls at a steady
// speed. Each cap sits above rate times lifetime, the steady population: Rain needs 600 * 1.2 =
// 720 of its 2000.
ParticleEmitter::Settings ParticleEmitter::preset(Preset preset) {
  Settings s;
  switch (preset) {
    case Preset::Rain:
      // A wide sheet above the emitter; thin tall streaks falling fast.
      s.rate = 600;
      s.lifetime = 1.2f;
      s.speed = 10;
      s.speedJitter = 0.1f;
      s.direction = {0, -1, 0};
      s.spread = 3;
      s.extent = {15, 1, 15};
      s.size = {0.02f, 0.45f};
      s.colour = {0.72f, 0.76f, 0.85f, 0.55f};
      s.fadeOut = 0.1f;
      s.maxParticles = 2000;
      break;
    case Preset::Snow:
      s.rate = 250;
      s.lifetime = 6;
      s.speed = 1.2f;
      s.speedJitter = 0.3f;
      s.direction = {0, -1, 0};
      s.spread = 25;
      s.gravity = 0.05f;
      s.extent = {15, 1, 15};
      s.size = {0.08f, 0.08f};
      s.colour = {1, 1, 1, 0.9f};
      s.fadeOut = 0.2f;
      s.maxParticles = 2000;
      break;
    case Preset::Grain:
      // A stream poured forward out of a pipe, falling under full gravity.
      s.rate = 300;
      s.lifetime = 1.5f;
      s.speed = 3;
      s.speedJitter = 0.15f;
      s.direction = {0, 0, 1};
      s.spread = 8;
      s.gravity = 9.81f;
      s.extent = {0.1f, 0.1f, 0.1f};
      s.size = {0.05f, 0.05f};
      s.colour = {0.86f, 0.7f, 0.3f, 1};
      s.fadeOut = 0.1f;
      s.maxParticles = 600;
      break;
    case Preset::Spray:
      // A fine mist downwards along a boom.
      s.rate = 400;
      s.lifetime = 0.8f;
      s.speed = 2.5f;
      s.speedJitter = 0.3f;
      s.direction = {0, -1, 0};
      s.spread = 25;
      s.gravity = 4;
      s.extent = {1.5f, 0, 0.05f};
      s.size = {0.12f, 0.12f};
      s.colour = {0.82f, 0.9f, 1, 0.35f};
      s.fadeOut = 0.5f;
      s.maxParticles = 600;
      break;
  }
  return s;
}

ParticleEmitter::ParticleEmitter() : ParticleEmitter(Settings{}) {}

ParticleEmitter::ParticleEmitter(const Settings& settings, std::uint32_t seed) : settings_(settings) { reseed(seed); }

void ParticleEmitter::play() {
  // The fraction is dropped only on a real start. At rate 50 and dt 1/60 a step owes 0.83 of a
  // particle, so resetting on repeated calls would keep it from ever reaching one.
  if (!playing_) owed_ = 0;
  playing_ = true;
}

void ParticleEmitter::stop() { playing_ = false; }

void ParticleEmitter::clear() {
  particles_.clear();
  owed_ = 0;
}

void ParticleEmitter::reseed(std::uint32_t seed) {
  // SplitMix-style scramble so nearby seeds (0, 1, 2...) start far apart and none is all zeros.
  std::uint32_t z = seed + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  // Xorshift maps zero to zero, so a zero state would return the same number forever.
  state_ = z ? z : 0x6D2B79F5u;
}

float ParticleEmitter::random01() {
  // xorshift32: fast, good enough for visual scatter, and identical on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::simulate(float dt, const glm::vec3& position, const glm::quat& rotation) {
  // The negated test also turns away a NaN dt.
  if (!(dt > 0)) return;
  glm::vec3 gravity(0, -settings_.gravity, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, and emit() keeps the same order for newborns.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go first, which frees room under maxParticles for this step's births.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_ || settings_.rate <= 0 || settings_.lifetime <= 0) return;

  owed_ += settings_.rate * dt;
  // With rate 10 and dt 0.25, 2.5 are owed: two are born and 0.5 waits, so the next step births
  // three. Births refused at the cap are deducted too, so no backlog builds up.
  auto n = static_cast<int>(owed_);
  owed_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // Spread the births over the step, so emission at a low frame rate does not come in sheets.
    float age = dt * (static_cast<float>(i) + random01()) / static_cast<float>(n);
    emit(age, position, rotation);
  }
}

void ParticleEmitter::emit(float age, const glm::vec3& position, const glm::quat& rotation) {
  if (particles_.size() >= settings_.maxParticles) return;
  const Settings& s = settings_;
  glm::vec3 offset(randomSigned() * s.extent.x, randomSigned() * s.extent.y, randomSigned() * s.extent.z);

  // Normalizing a zero direction would give NaN, so it falls back to +Z.
  glm::vec3 axis = glm::length(s.direction) > 0 ? glm::normalize(s.direction) : glm::vec3(0, 0, 1);
  // A direction within the cone: tilt away from the axis by up to `spread`, at a random bearing.
  glm::vec3 side = std::abs(axis.y) < 0.99f ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), axis)) : glm::vec3(1, 0, 0);
  // The bearing turns in the plane of side and up. For a nearly vertical axis side is plain X,
  // because the cross product with Y would shrink towards zero.
  glm::vec3 up = glm::cross(axis, side);
  // The square root keeps directions from crowding round the axis; with spread 10, a draw of 0.25
  // tilts by 5 degrees.
  float tilt = glm::radians(std::clamp(s.spread, 0.0f, 180.0f)) * std::sqrt(random01());
  float bearing = glm::two_pi<float>() * random01();
  glm::vec3 local = axis * std::cos(tilt) + (side * std::cos(bearing) + up * std::sin(bearing)) * std::sin(tilt);
  float speed = s.speed * (1.0f + s.speedJitter * randomSigned());

  Particle p;
  p.velocity = rotation * local * speed;
  p.position = position + rotation * offset;
  p.lifetime = s.lifetime;
  p.age = age;
  p.velocity.y -= s.gravity * age;
  p.position += p.velocity * age;
  particles_.push_back(p);
}

void ParticleEmitter::appendBillboards(std::vector<Billboard>& out) const {
  const Settings& s = settings_;
  out.reserve(out.size() + particles_.size());
  for (const Particle& p : particles_) {
    glm::vec4 colour = s.colour;
    float left = 1.0f - p.age / p.lifetime;
    // A birth in a step longer than the lifetime can already be past its end, which makes left
    // negative; the max holds its alpha at zero.
    if (s.fadeOut > 0 && left < s.fadeOut) colour.w *= std::max(left / s.fadeOut, 0.0f);
    out.push_back({p.position, s.size, colour});
  }
}

}  // namespace engine
