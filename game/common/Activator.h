#pragma once
// Switches its Target object on when it is created: a scene keeps an object inactive in the
// file (so nothing of it runs while the scene is built) and has it come up with the scene.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class Activator : public engine::Component {
 public:
  engine::Ref<engine::Object> Target;

  void onCreate() override;
  void describe(engine::Fields& f) override;
};
