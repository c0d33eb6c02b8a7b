#pragma once
// An on/off switch that flips on each click and shows its state by enabling its check graphic.

#include "engine/core/Hook.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  /// Shown while on (a check mark); optional.
  Ref<Graphic> graphic;
  Hook<void(bool)> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void refresh() override;
  bool handles(PointerEventType type) const override;
  void onPointerClick(PointerEvent& e) override;
  void describe(Fields& f) override;

 private:
  bool isOn_ = true;
};

}  // namespace engine
