/*
 * Converts between the settings a scene file holds and those the emitter runs on. of() copies
 * values across as they are, while toEmitter() passes the plain numbers and vectors through
 * limited(), which gathers every change it makes into one text. A new setting belongs in of(),
 * toEmitter(), sameAs() and describe() alike; left out of sameAs(), for example, an edit to it
 * would go unnoticed.
 */
#include "engine/render/ParticleSettings.h"

#include "engine/reflect/Fields.h"
#include "engine/render/BitEqual.h"
#include "engine/render/MaterialSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A finite value goes to the nearest limit, but NaN and both infinities go to low, so an infinite
// rate becomes 0 and not the maximum. A spread of 200 returns 180 and adds a note naming the
// value, the range and the replacement.
float limited(float value, float low, float high, const char* name, std::string& problem) {
  if (std::isfinite(value) && value >= low && value <= high) return value;
  float used = std::isfinite(value) ? std::clamp(value, low, high) : low;
  if (!problem.empty()) problem += "; ";
  problem += fmt::format("{} {} is outside {}..{}, {} used", name, value, low, high, used);
  return used;
}

}  // namespace

ParticleSettings ParticleSettings::of(const ParticleEmitter::Settings& s) {
  ParticleSettings p;
  p.rate = s.rate;
  p.lifetime = s.lifetime;
  p.speed = s.speed;
  p.speedJitter = s.speedJitter;
  p.direction = s.direction;
  p.spread = s.spread;
  p.gravity = s.gravity;
  p.extent = s.extent;
  p.size = s.size;
  p.colour = toColor(s.colour);
  p.fadeOut = s.fadeOut;
  p.maxParticles = static_cast<int>(s.maxParticles);
  return p;
}

ParticleEmitter::Settings ParticleSettings::toEmitter(std::string& problem) const {
  // Starting empty lets the caller read an empty text as "nothing was changed".
  problem.clear();
  // A wide bound for values with no natural limit; it mainly keeps NaN and infinity out of
  // particle positions.
  constexpr float kBig = 1e6f;
  ParticleEmitter::Settings s;
  // Zero is allowed for rate and lifetime; the emitter then emits nothing.
  s.rate = limited(rate, 0, kMaxRate, "rate", problem);
  s.lifetime = limited(lifetime, 0, kMaxLifetime, "lifetime", problem);
  s.speed = limited(speed, -kBig, kBig, "speed", problem);
  s.speedJitter = limited(speedJitter, 0, 1, "speedJitter", problem);
  s.direction = {limited(direction.x, -kBig, kBig, "direction.x", problem),
                 limited(direction.y, -kBig, kBig, "direction.y", problem),
                 limited(direction.z, -kBig, kBig, "direction.z", problem)};
  s.spread = limited(spread, 0, 180, "spread", problem);
  s.gravity = limited(gravity, -kBig, kBig, "gravity", problem);
  s.extent = {limited(extent.x, 0, kBig, "extent.x", problem), limited(extent.y, 0, kBig, "extent.y", problem),
              limited(extent.z, 0, kBig, "extent.z", problem)};
  s.size = {limited(size.x, 0, kBig, "size.x", problem), limited(size.y, 0, kBig, "size.y", problem)};
  s.colour = toVec4(colour);
  s.fadeOut = limited(fadeOut, 0, 1, "fadeOut", problem);
  // Whole numbers up to 20000 are exact in a float, so sharing limited() loses nothing, and the
  // lower bound stops a negative count from wrapping to a huge unsigned one.
  s.maxParticles = static_cast<std::uint32_t>(
      limited(static_cast<float>(maxParticles), 0, static_cast<float>(kMaxParticles), "maxParticles", problem));
  return s;
}

// By bits, a NaN equals itself, so a NaN setting does not look changed on every check and get
// applied and warned about again.
bool ParticleSettings::sameAs(const ParticleSettings& o) const {
  return bitEqual(rate, o.rate) && bitEqual(lifetime, o.lifetime) && bitEqual(speed, o.speed) &&
         bitEqual(speedJitter, o.speedJitter) && bitEqual(direction, o.direction) && bitEqual(spread, o.spread) &&
         bitEqual(gravity, o.gravity) && bitEqual(extent, o.extent) && bitEqual(size, o.size) &&
         bitEqual(colour, o.colour) && bitEqual(fadeOut, o.fadeOut) && maxParticles == o.maxParticles;
}

void ParticleSettings::describe(Fields& f) {
  f("rate", rate);
  f("lifetime", lifetime);
  f("speed", speed);
  f("speedJitter", speedJitter);
  f("direction", direction);
  f("spread", spread);
  f("gravity", gravity);
  f("extent", extent);
  f("size", size);
  f("colour", colour);
  f("fadeOut", fadeOut);
  f("maxParticles", maxParticles);
}

}  // namespace engine
