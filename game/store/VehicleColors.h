#pragma once
// The vehicle colour codes the store's colour buttons store under "ColorStore" and the vehicle's
// looks read back: 0 black, 1 red, 2 blue, 3 yellow, 4 green, each fully opaque.

#include "engine/core/Color.h"

#include <optional>

class VehicleColors {
 public:
  static constexpr int kCount = 5;
  /// The colour of a code; nothing for a code outside 0..4.
  static std::optional<engine::Color> Of(int code);
};
