#pragma once
// Equality of float values by their bits, for noticing when settings change: a NaN read from a
// file equals itself here, so it is reported once instead of looking like a new value each frame.

#include "engine/core/BitCast.h"
#include "engine/core/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

inline bool bitEqual(float a, float b) { return bit_cast<std::uint32_t>(a) == bit_cast<std::uint32_t>(b); }
inline bool bitEqual(const glm::vec2& a, const glm::vec2& b) { return bitEqual(a.x, b.x) && bitEqual(a.y, b.y); }
inline bool bitEqual(const glm::vec3& a, const glm::vec3& b) {
  return bitEqual(a.x, b.x) && bitEqual(a.y, b.y) && bitEqual(a.z, b.z);
}
inline bool bitEqual(const Color& a, const Color& b) {
  return bitEqual(a.r, b.r) && bitEqual(a.g, b.g) && bitEqual(a.b, b.b) && bitEqual(a.a, b.a);
}

}  // namespace engine
