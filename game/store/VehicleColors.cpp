/*
 * Looks a code up by its position in a fixed table, so reordering the entries would give codes
 * already stored under "ColorStore" a different colour.
 */
#include "game/store/VehicleColors.h"

#include <array>

std::optional<engine::Color> VehicleColors::Of(int code) {
  // As bytes: black 0 0 0, red 186 34 34, blue 0 0 145, yellow 111 100 0, green 0 116 0.
  static constexpr std::array<engine::Color, kCount> kColours{{
      {0, 0, 0, 1},
      {0.7294118f, 0.13333334f, 0.13333334f, 1},
      {0, 0, 0.5686275f, 1},
      {0.43529412f, 0.39215687f, 0, 1},
      {0, 0.45490196f, 0, 1},
  }};
  if (code < 0 || code >= kCount) return std::nullopt;
  return kColours[static_cast<std::size_t>(code)];
}
