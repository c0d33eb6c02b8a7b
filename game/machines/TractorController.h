#pragma once
// The machine controller of a tractor: the holder of the command hooks (MachineHooks) that the
// implements hitched to it fill (Deattaching, TaskCheckDelegate, ...) and that the gameplay
// controller's machine buttons invoke.
//
// Before its first frame it takes the animation controller and the vehicle on its object, and
// offers its horn (HornDelegate). LiftingCultivator raises or lowers the implement lift: it
// flips the lift and sets the animation controller's "LiftUp", which scene content maps to the
// three-point lift moving up or down (a mounted implement rides on it). Lifting changes nothing
// else: a lifted implement goes on working. Every frame it burns the fuel of its tank through
// fuelDelegate while its vehicle's throttle is not 0 (BurnFuel).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/IVehicleInput.h"
#include "game/machines/MachineHooks.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class TractorController : public engine::Component, public MachineHooks, public ICallTarget {
 public:
  static constexpr const char* kLiftUp = "LiftUp";

  // Settings, configured on the template.
  engine::Ref<engine::AudioSource> Horn;

  /// Raises the implement lift when it is down, lowers it when it is up.
  void LiftingCultivator();

  void onStart() override;
  void onUpdate() override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 private:
  engine::Ref<engine::Animator> animController;
  engine::Ref<IVehicleInput> controller;
  bool isLift = false;
};
