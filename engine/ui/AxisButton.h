#pragma once
// A button that holds a named input axis at a value for as long as a finger is on it: on-screen
// pedals and steering buttons. Two fingers on one button hold it until both are lifted.

#include "engine/ui/Button.h"

#include <string>

namespace engine {

class AxisButton : public Button {
 public:
  std::string axis = "Vertical";
  float value = 1;

  void describe(Fields& f) override;
  void onPointerDown(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;
  void onDisable() override;

  bool holding() const { return fingers_ > 0; }

 private:
  void release();
  int fingers_ = 0;
};

}  // namespace engine
