#pragma once
// The menu controller. Only its class-level weather choice is here so far: the menu sets it and
// the gameplay scene reads it at its start, and being class-level it survives the scene change
// without being stored. The menu's panels and buttons come with the menu scene.

#include "engine/core/Component.h"
#include "game/menu/WeatherType.h"

class MenuManager : public engine::Component {
 public:
  /// The weather of the next game; not stored, so a new run of the game starts sunny.
  static inline ::WeatherType WeatherType = ::WeatherType::Sunny;
};
