#pragma once
// A painting probe mounted on a machine: each frame it looks 2 straight down (world down, the
// default ray-cast layers) and, when the first thing there is the ground painter's own object,
// has the painter stamp its blocks of `color` at the hit's texture coordinate (kr_Painter). Lifted
// more than 2 above that ground, or with something else in between, it paints nothing.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

class kr_Painter;

class kr_PInput : public engine::Component {
 public:
  /// How far down the probe looks.
  static constexpr float kReach = 2;

  // Settings.
  engine::Ref<kr_Painter> painter;
  /// Side of each stamped block, in texels.
  int width = 4;
  engine::Color color{1, 1, 1, 1};

  // State.
  /// `color` once per texel of the painter's texture (never fewer than one block), built before
  /// the first frame; a stamp takes the first width x width.
  std::vector<engine::Color> col;

  void onStart() override;
  void onUpdate() override;
  void describe(engine::Fields& f) override;
};
