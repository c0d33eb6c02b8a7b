#pragma once
// A colour of four float channels, nominally 0..1. Records and components hold colours as this
// type so files write them as {"r","g","b","a"}; the renderer converts at its own boundary.

namespace engine {

struct Color {
  // White and opaque, so an unset tint leaves what it multiplies unchanged.
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
