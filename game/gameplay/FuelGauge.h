#pragma once
// The HUD's fuel gauge and the gas stations' refuelling. Each frame, after the machines have
// burnt their fuel, the gauge's fill shows the driven vehicle's tank (FuelSystem on its object)
// as a share of the full tank, and the refuel button is shown exactly while a solid collider of
// the driven vehicle stands in a gas station: the stations' trigger zones relay their enters and
// exits here (StationEnter, StationExit), and the button calls BuyFuel, which fills the driven
// vehicle's tank. A tank that has run dry is refilled the same way, so a vehicle that reaches a
// station, or runs dry in one, drives on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"

#include <vector>

namespace engine {
class Collider;
class Image;
}  // namespace engine

class FuelSystem;

class FuelGauge : public engine::Component, public ICallTarget {
 public:
  // Settings.
  /// Filled to the tank's share of maxFuel.
  engine::Ref<engine::Image> fill;
  /// Shown while the driven vehicle is at a gas station.
  engine::Ref<engine::Object> refuelButton;

  /// The driven vehicle's tank, or null.
  FuelSystem* tank() const;
  /// Fills the driven vehicle's tank.
  void BuyFuel();
  void StationEnter(engine::Collider& collider);
  void StationExit(engine::Collider& collider);
  /// A solid collider of the driven vehicle is in a station now.
  bool atStation() const;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onLateUpdate() override;
  void describe(engine::Fields& f) override;

 private:
  std::vector<engine::Ref<engine::Collider>> inStation_;
};
