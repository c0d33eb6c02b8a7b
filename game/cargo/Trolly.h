#pragma once
// The trolley: a hitchable cargo trailer that other components recognise by a Trolly on the
// "Trailler" collider that meets them, or above it (a harvester unloading beside it, the storage
// hopper, the market). It carries bulk cargo poured into it (ILoadCarrier): one product at a
// time, up to MaxStorage units. The load shows as the objects of the trollyMaterials entry named
// after its product, the first of them from the first unit on and all of them when full; the
// other entries stay hidden. Taking the load out (a sale, the hopper) shrinks the look with it,
// and an emptied trolley takes any product again. The scene-wired load operations besides
// BoxMaterialShow change nothing.
//
// It hitches with the jointed hitch (IJointAble) but has neither the towed body's drive, brakes
// and speed cap nor the stuck nudge: its physics step does nothing, and its wheels roll freely
// after the tractor. At start-up it only schedules the hook's return and the parked body
// (ActiveCollider) 2 s later, through the shared scheduler.

#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "game/cargo/ILoadCarrier.h"
#include "game/machines/IJointAble.h"

#include <string>
#include <vector>

namespace engine {
class Object;
}

class Trolly : public IJointAble, public ILoadCarrier {
 public:
  /// A named group of objects on the trolley: the direct children of parentTransforom.
  struct MaterialProperty {
    std::string Name;
    engine::Ref<engine::Object> parentTransforom;

    /// The objects of parentTransforom's direct children, in child order.
    std::vector<engine::Object*> Get() const;
    void describe(engine::Fields& f);
  };

  // Settings, configured on the template.
  /// The looks of the load, one per product, each named after it.
  std::vector<MaterialProperty> trollyMaterials;
  /// Capacity in storage units.
  float MaxStorage = 1000;

  // State.
  /// The load in storage units, and its product (Null while empty).
  float AmountStorage = 0;
  ::ProductNames Product = ::ProductNames::Null;

  /// The load in storage units.
  float GetTrollyAmount() const { return AmountStorage; }
  /// The load's worth: a price belongs to where it is sold, so it reads 0 here.
  float GetTrollyAmountInValue() const { return 0; }
  /// Shows the first `value` objects of the current product's look and hides the rest, and
  /// every other look.
  void BoxMaterialShow(int value);
  // Load operations the scene may call; they change nothing.
  void AddingMaterial() {}
  void RemovingMaterial() {}
  void ChangingTrollyAmount() {}
  void Removing() {}
  void showStorage() {}

  float AddLoad(::ProductNames product, float amount) override;
  ::ProductNames LoadProduct() const override { return Product; }
  float LoadAmount() const override { return AmountStorage; }
  float TakeLoad(float amount) override;

  void onStart() override;
  /// Replaces the hitch's step: no drive, brakes, speed cap or nudge.
  void onPhysicsStep() override {}
  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
  void describe(engine::Fields& f) override;

 private:
  /// Shows the current product's look for the share of MaxStorage loaded, and no other look.
  void showLoad();
};
