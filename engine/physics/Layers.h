#pragma once
// Named object layers (an object's layer is an index 0..31) and the matrix of which layers collide.
// The engine names a few layers and the game names its own; every pair of layers collides until
// the matrix says otherwise. Queries take a mask of layers: bit i stands for layer i.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;
  /// The first game layer: obstacles the AI driver stops at.
  static constexpr int kHurdles = 8;

  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  /// What a ray cast sees unless told otherwise: every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

  static constexpr bool valid(int layer) { return layer >= 0 && layer < kCount; }
  /// The mask of one layer; 0 for an index out of range.
  static constexpr std::uint32_t bit(int layer) { return valid(layer) ? 1u << layer : 0u; }

  Layers();

  /// The layer's name; empty for an unnamed or out-of-range layer.
  const std::string& name(int layer) const;
  /// The layer with this name, or -1.
  int index(std::string_view name) const;
  void setName(int layer, std::string name);
  /// The mask of the named layers; an unknown name is reported and left out.
  std::uint32_t mask(std::initializer_list<std::string_view> names) const;

  bool collides(int a, int b) const;
  /// Symmetric: a with b is b with a.
  void setCollides(int a, int b, bool collide);
  /// Bit i is set when `layer` collides with layer i.
  std::uint32_t collisionMask(int layer) const;
  /// Counts changes of the matrix, so the physics knows when to re-filter the pairs it has.
  std::uint64_t revision() const { return revision_; }

 private:
  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> matrix_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
