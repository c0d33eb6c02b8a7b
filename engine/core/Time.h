#pragma once
// The clocks of one world. Scaled time drives the game (and stops at time scale 0); real time keeps
// going regardless, for anything that must run while the game is paused.

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Scaled seconds of this frame, or the physics step length inside a physics step.
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of this frame, not capped and not scaled.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float seconds);
  /// Scaled seconds since the world started.
  double time() const { return time_; }
  /// Real seconds since the world started.
  double realTime() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  /// Any value ≥ 0; 0 stops scaled time, above 1 runs it faster.
  void setTimeScale(float scale);
  /// The cap on one frame's real length before scaling, so a stall does not become a huge step.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds);
  /// The most physics steps one frame runs (8); scaled time beyond them is dropped, so a stall at
  /// a high time scale does not become a burst of steps that stalls the next frame in turn.
  int maximumPhysicsSteps() const { return maximumPhysicsSteps_; }
  void setMaximumPhysicsSteps(int steps);
  /// The number of the frame in progress (from 1), or of the last one between frames.
  std::int64_t frameCount() const { return frameCount_; }
  std::int64_t physicsStepCount() const { return physicsStepCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class World;

  void beginFrame(double realSeconds);
  void beginPhysicsStep();
  void endPhysicsStep();

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  double time_ = 0;
  double realTime_ = 0;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  int maximumPhysicsSteps_ = 8;
  std::int64_t frameCount_ = 0;
  std::int64_t physicsStepCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace engine
