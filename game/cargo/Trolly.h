#pragma once
// The trolley: a hitchable trailer that other components recognise as a cargo trailer (a
// harvester unloading beside it, the storage hopper and the market find a Trolly on the
// "Trailler" collider that meets them, or above it) but that keeps no cargo of its own: its
// amount queries read 0 and its load operations change nothing.
//
// It hitches with the jointed hitch (IJointAble) but has neither the towed body's drive, brakes
// and speed cap nor the stuck nudge: its physics step does nothing, and its wheels roll freely
// after the tractor. At start-up it only schedules the hook's return and the parked body
// (ActiveCollider) 2 s later, through the shared scheduler.

#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "game/machines/IJointAble.h"

#include <string>
#include <vector>

namespace engine {
class Object;
}

class Trolly : public IJointAble {
 public:
  /// A named group of objects on the trolley: the direct children of parentTransforom.
  struct MaterialProperty {
    std::string Name;
    engine::Ref<engine::Object> parentTransforom;

    /// The objects of parentTransforom's direct children, in child order.
    std::vector<engine::Object*> Get() const;
    void describe(engine::Fields& f);
  };

  // Settings, configured on the template; nothing reads them.
  std::vector<MaterialProperty> trollyMaterials;

  /// The amount on the trolley in storage units, and its worth: always 0.
  float GetTrollyAmount() const { return 0; }
  float GetTrollyAmountInValue() const { return 0; }
  // Load operations others may call; the trolley keeps no cargo, so they change nothing.
  void AddingMaterial() {}
  void RemovingMaterial() {}
  void ChangingTrollyAmount() {}
  void BoxMaterialShow(int) {}
  void Removing() {}
  void showStorage() {}

  void onStart() override;
  /// Replaces the hitch's step: no drive, brakes, speed cap or nudge.
  void onPhysicsStep() override {}
  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
  void describe(engine::Fields& f) override;
};
