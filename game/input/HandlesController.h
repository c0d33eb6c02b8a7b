#pragma once
// Two on-screen levers (sliders) that go back to rest when let go, and a bar of buttons whose
// background grows with the buttons shown.
//
// Levers, each physics step while free (let go): the steering lever moves towards 0 by at most
// 2 units a second; the drive lever does the same below 3.5 and locks at 4 above it (a lever let
// go in the top band stays at full; at exactly 3.5 it stays put). A lever is free from its
// pointer-up until its next pointer-down (the four operations below, for the levers' pointer
// events); before its first pointer-up it stays wherever the scene put it.
//
// Bar, each frame: the background is 10 + 114 x (number of `contents` whose object is switched
// on) wide, its height unchanged: a 10-pixel margin and 114 per button.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class RectTransform;
class Slider;
}  // namespace engine

class HandlesController : public engine::Component {
 public:
  /// Where the drive lever locks, and the value above which it does.
  static constexpr float kRaceFull = 4;
  static constexpr float kRaceLockFrom = 3.5f;
  /// Lever units a second on the way back to 0.
  static constexpr float kReturnRate = 2;
  /// The bar's margin and the width each shown button adds.
  static constexpr float kBarMargin = 10;
  static constexpr float kButtonWidth = 114;

  // Settings.
  engine::Ref<engine::Slider> RaceSlider;
  engine::Ref<engine::Slider> SteerSlider;
  engine::Ref<engine::RectTransform> backGroud;
  std::vector<engine::Ref<engine::RectTransform>> contents;

  // State.
  /// The drive lever is free (not held).
  bool isRace = false;
  /// The steering lever is free.
  bool isSteer = false;
  /// The bar's background width, computed each frame.
  float width = 50;

  void OnRacePointerDown() { isRace = false; }
  void OnRacePointerUp() { isRace = true; }
  void OnSteerPointerDown() { isSteer = false; }
  void OnSteerPointerUp() { isSteer = true; }

  void onPhysicsStep() override;
  void onUpdate() override;
  void describe(engine::Fields& f) override;
};
