#pragma once
// The engine's one source of random numbers. Seeded, and implemented here rather than through the
// standard distributions, so a seed repeats the same draws on every platform and library version.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);

  std::uint64_t next();
  /// An integer in [low, high): the upper bound is never drawn. Returns low when high ≤ low.
  int range(int low, int high);
  /// A float in [low, high], both ends possible.
  float range(float low, float high);
  /// A float in [0, 1].
  float value();
  glm::vec2 insideUnitCircle();
  glm::vec3 insideUnitSphere();

 private:
  std::uint64_t s_[4];
};

}  // namespace engine
