#pragma once
// The pictures of the game's UI, by the names scenes give them ("ui/lock" is
// assets/textures/ui/lock.png). Glyphs are white on clear, so an Image's colour tints them;
// buttons and panels are white rounded shapes meant to be drawn sliced (their `border` is given
// here for the scenes' use) and tinted; a locked level's tile and the store's two main-button
// faces carry their own colours.

#include "tools/icons/IconPainter.h"

#include <string>
#include <vector>

namespace icons {

struct Icon {
  std::string name;
  int width = 128;
  int height = 128;
  std::vector<Layer> layers;
  /// For sliced pictures: the edge in pixels on every side; 0 for the others.
  int border = 0;
};

const std::vector<Icon>& iconSet();

}  // namespace icons
