#pragma once
// The base of the controls a finger operates (buttons, sliders, scrollbars, toggles, drop-downs):
// whether it responds at all, and how its target graphic shows its state.
//
// A control that is not interactable still takes (and uses up) the events it would act on, so a
// press on a greyed-out button does nothing rather than reaching whatever lies behind it.
//
// States: disabled (not interactable), pressed (some finger that went down on it is still
// down), or normal. The target graphic (by default the Graphic on the control's own object)
// shows them by a colour tint multiplied into its colour, or by a picture swapped in for its own,
// without changing either field, so the game can still set the colour and the picture freely.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColourTint, PictureSwap };
  enum class State { Normal, Pressed, Disabled };
  struct Colours {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    void describe(Fields& f);
  };
  /// Pictures shown instead of the target's own in a state; an empty one keeps the target's.
  struct Pictures {
    Picture pressed;
    Picture disabled;
    void describe(Fields& f);
  };

  bool interactable = true;
  Transition transition = Transition::ColourTint;
  /// The graphic that shows the state; unset means the Graphic on this object.
  Ref<Graphic> targetGraphic;
  Colours colours;
  Pictures pictures;

  State state() const;
  Graphic* target() const;
  /// Shows the current state on the target; the UiSystem calls it before hit-testing and drawing.
  virtual void refresh();

  bool handles(PointerEventType type) const override;
  void onPointerDown(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;
  void onDisable() override;
  void describe(Fields& f) override;

 private:
  // Fingers down on this control, so two fingers lifting one at a time leave it pressed until the last.
  std::vector<int> fingersDown_;
  Ref<Graphic> shownOn_;
};

}  // namespace engine
