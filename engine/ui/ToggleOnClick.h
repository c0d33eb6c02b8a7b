#pragma once
// Shows or hides another object each time the button on this object is clicked: help panels,
// menus that fold away. Wiring that needs no code, so plain scenes can have working buttons.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ToggleOnClick : public Component {
 public:
  Ref<Object> target;

  void describe(Fields& f) override;
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace engine
