#pragma once
// The scene's directional light (a sun): it shines along its object's forward with colour x
// intensity. The first enabled light on an active object lights the frame; without one, only the
// ambient colour does. The game dims it by setting the colour (black at night).

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class World;

class Light : public Component {
 public:
  // Settings, configured by scene content.
  Color colour;
  float intensity = 1;

  /// The way the light travels: the object's forward.
  glm::vec3 direction() const;
  /// colour x intensity, the value the surfaces are lit with.
  glm::vec3 radiance() const;

  static Light* main(const World& world);

  void describe(Fields& f) override;
};

}  // namespace engine
