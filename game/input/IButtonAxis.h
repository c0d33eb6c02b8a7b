#pragma once
// An on-screen control that feeds a named axis of the axis input controller: push buttons ramp
// the axis towards `axisValue` at `sensitivity` units per second while held; the steering wheel
// writes its axis directly. Plain read and write properties.

#include <string>

class IButtonAxis {
 public:
  virtual ~IButtonAxis() = default;

  /// The axis name the control registers under ("Horizontal" by default in every control).
  virtual const std::string& name() const = 0;
  virtual void name(std::string value) = 0;
  /// The value the axis moves towards while the control is held.
  virtual float axisValue() const = 0;
  virtual void axisValue(float value) = 0;
  /// The ramp rate, in axis units per second.
  virtual float sensitivity() const = 0;
  virtual void sensitivity(float value) = 0;
};
