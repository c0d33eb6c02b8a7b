#pragma once
// The suspension spring of a ray-cast wheel: newtons per metre of compression, newton seconds
// per metre of compression speed, and the rest position as a share of the travel (0 rests at
// full extension, 1 at full compression). The setters keep the values physical.

#include <algorithm>

class WheelSpring {
 public:
  WheelSpring() = default;
  WheelSpring(float spring, float damper, float targetPosition) {
    this->spring(spring);
    this->damper(damper);
    this->targetPosition(targetPosition);
  }

  float spring() const { return spring_; }
  void spring(float value) { spring_ = std::max(0.f, value); }
  float damper() const { return damper_; }
  void damper(float value) { damper_ = std::max(0.f, value); }
  float targetPosition() const { return targetPosition_; }
  void targetPosition(float value) { targetPosition_ = value > 0 ? std::min(value, 1.f) : 0.f; }

 private:
  float spring_ = 0;
  float damper_ = 0;
  float targetPosition_ = 0;
};
