/*
 * Keeps the layer names and a symmetric bit matrix of which layers collide. Masks are built by
 * looking names up, so a layer must be named before `mask` can include it. Out-of-range layers
 * never reach the arrays: reads give an empty name, false or 0, and writes are logged and dropped.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

namespace engine {

Layers::Layers() {
  names_[kDefault] = "Default";
  names_[kTransparentFX] = "TransparentFX";
  names_[kIgnoreRaycast] = "Ignore Raycast";
  names_[kWater] = "Water";
  names_[kUI] = "UI";
  names_[kHurdles] = "Hurdles";
  matrix_.fill(kAllLayers);
}

const std::string& Layers::name(int layer) const {
  static const std::string kNone;
  return valid(layer) ? names_[layer] : kNone;
}

int Layers::index(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[i] == name) return i;
  }
  return -1;
}

void Layers::setName(int layer, std::string name) {
  if (!valid(layer)) {
    logError("layer {} is out of range 0..{}; '{}' not named", layer, kCount - 1, name);
    return;
  }
  int other = index(name);
  if (other >= 0 && other != layer) {
    logWarning("layer name '{}' is already layer {}; lookups by name find the lower index", name, other);
  }
  names_[layer] = std::move(name);
}

std::uint32_t Layers::mask(std::initializer_list<std::string_view> names) const {
  std::uint32_t m = 0;
  for (std::string_view n : names) {
    int i = index(n);
    if (i < 0) {
      logWarning("no layer named '{}'; left out of the mask", n);
      continue;
    }
    m |= bit(i);
  }
  return m;
}

bool Layers::collides(int a, int b) const { return valid(a) && valid(b) && (matrix_[a] & bit(b)) != 0; }

void Layers::setCollides(int a, int b, bool collide) {
  if (!valid(a) || !valid(b)) {
    logError("layers {} and {}: out of range 0..{}", a, b, kCount - 1);
    return;
  }
  if (collide) {
    // Both rows change together to stay symmetric: for layers 4 and 8, row 4 gets bit 8 and row 8
    // gets bit 4.
    matrix_[a] |= bit(b);
    matrix_[b] |= bit(a);
  } else {
    matrix_[a] &= ~bit(b);
    matrix_[b] &= ~bit(a);
  }
  ++revision_;
}

std::uint32_t Layers::collisionMask(int layer) const { return valid(layer) ? matrix_[layer] : 0u; }

}  // namespace engine
