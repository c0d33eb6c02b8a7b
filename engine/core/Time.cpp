/*
 * Validates the clock settings and advances the clocks once per frame; a rejected setting is
 * logged and the old value stays in force.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Time::setFixedDeltaTime(float seconds) {
  // Negated so that NaN, which fails any ordered comparison, is rejected as well.
  if (!(seconds > 0)) {
    logError("physics step length must be positive, got {}", seconds);
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Time::setTimeScale(float scale) {
  if (!(scale >= 0)) {
    logError("time scale must be zero or more, got {}", scale);
    return;
  }
  timeScale_ = scale;
}

void Time::setMaximumDeltaTime(float seconds) {
  if (!(seconds > 0)) {
    logError("maximum frame time must be positive, got {}", seconds);
    return;
  }
  maximumDeltaTime_ = seconds;
}

void Time::setMaximumPhysicsSteps(int steps) {
  if (steps < 1) {
    logError("a frame must be allowed at least one physics step, got {}", steps);
    return;
  }
  maximumPhysicsSteps_ = steps;
}

void Time::beginFrame(double realSeconds) {
  ++frameCount_;
  realSeconds = std::max(0.0, realSeconds);
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  realTime_ += realSeconds;
  // The cap comes before the scale: a 2 s stall at scale 2 under the default cap gives 1/3 * 2,
  // about 0.67 s, while realTime_ gains the full 2 s.
  deltaTime_ = std::min(static_cast<float>(realSeconds), maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
}

void Time::beginPhysicsStep() { inPhysicsStep_ = true; }

void Time::endPhysicsStep() {
  inPhysicsStep_ = false;
  ++physicsStepCount_;
}

}  // namespace engine
