#pragma once
// The crop on the seed-choice button: each frame it is shown, the Text on its object reads the
// crop of the seeder that rides on the vehicle the player drives ("Wheat", "Corn", "Rice"), so
// the button shows what the next tile will be sown with and changes as it is pressed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class kr_Seeder;

class SeedLabel : public engine::Component {
 public:
  void onUpdate() override;

 private:
  /// The seeder found last; looked up again once it is gone or off the driven vehicle.
  engine::Ref<kr_Seeder> seeder_;
};
