#pragma once
// A ground painter: once per physics step it looks straight down (at most 2 units, the default
// ray-cast layers, triggers included) and, when the ray meets a collider whose object carries a
// kr_Surface, paints the surface's vertices within Radius of the hit in its channel colour. It
// paints only while its object is active: implements carry painters on the trail objects they
// show while their task runs.
//
// Radius is in the surface's local units and the test is a sphere around the hit point, so a
// painter paints only vertices closer than Radius; on ground whose vertices lie a metre apart, a
// row of painters a metre apart with Radius 0.75 paints an unbroken strip. Field triggers sit on
// the "Ignore Raycast" layer so this ray passes through them to the ground.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

class kr_Painter2 : public engine::Component {
 public:
  /// Which channel colour the painter paints.
  enum class ColorSelection { Base = 0, Red = 1, Green = 2, Blue = 3, Alpha = 4 };
  /// How far the painter looks down.
  static constexpr float kReach = 2;

  ColorSelection color = ColorSelection::Base;
  /// The colour painted, derived from `color` at start-up (kept as configured for a value that
  /// names no channel).
  engine::Color _MainColor{0, 0, 0, 0};
  /// Paint radius, in local units of the surface.
  float Radius = 0.1f;
  /// Radius squared, computed at start-up.
  float sqrRadius = 0;

  void onStart() override;
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;
};
