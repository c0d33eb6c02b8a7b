#pragma once
// The control contract over three plain fields, the way every on-screen control keeps it: the
// properties read and write `_name`, `_axisValue` and `_sensitivity` and nothing else.

#include "game/input/IButtonAxis.h"

#include <string>

class ButtonAxisFields : public IButtonAxis {
 public:
  std::string _name = "Horizontal";
  float _axisValue = 0;
  float _sensitivity = 0;

  const std::string& name() const override { return _name; }
  void name(std::string value) override { _name = std::move(value); }
  float axisValue() const override { return _axisValue; }
  void axisValue(float value) override { _axisValue = value; }
  float sensitivity() const override { return _sensitivity; }
  void sensitivity(float value) override { _sensitivity = value; }
};
