/*
 * Holds one product's load as an amount in units and mirrors it in scene objects. AddLoad and
 * TakeLoad change AmountStorage and Product, then showLoad turns the loaded share into a number of
 * objects for BoxMaterialShow. Product must be up to date before the look is refreshed, because
 * the look is found by the product's name.
 */
#include "game/cargo/Trolly.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/common/CoroutineHandler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHookOnAfterStart = 2;

const CallTable<Trolly>& callTable() {
  static const CallTable<Trolly> table = [] {
    CallTable<Trolly> t;
    t.add("AddingMaterial", &Trolly::AddingMaterial)
        .add("RemovingMaterial", &Trolly::RemovingMaterial)
        .add("ChangingTrollyAmount", &Trolly::ChangingTrollyAmount)
        .addInt("BoxMaterialShow", &Trolly::BoxMaterialShow)
        .add("Removing", &Trolly::Removing)
        .add("showStorage", &Trolly::showStorage);
    return t;
  }();
  return table;
}

}  // namespace

std::vector<engine::Object*> Trolly::MaterialProperty::Get() const {
  std::vector<engine::Object*> objects;
  if (engine::Object* root = parentTransforom.get()) {
    // Collected afresh on each call, so objects added to or removed from the root count at once; a
    // missing root gives an empty list.
    for (engine::Transform* child : root->transform().children()) objects.push_back(&child->object());
  }
  return objects;
}

void Trolly::MaterialProperty::describe(engine::Fields& f) {
  f("Name", Name);
  f("parentTransforom", parentTransforom);
}

float Trolly::AddLoad(::ProductNames product, float amount) {
  if (amount <= 0 || (AmountStorage > 0 && product != Product)) return 0;
  // With 990 of 1000 units loaded, an offer of 25 takes 10. The clamp to 0 keeps an amount above
  // MaxStorage from giving a negative result.
  const float taken = std::min(amount, std::max(0.f, MaxStorage - AmountStorage));
  if (taken <= 0) return 0;
  AmountStorage += taken;
  Product = product;
  showLoad();
  return taken;
}

float Trolly::TakeLoad(float amount) {
  if (amount <= 0 || AmountStorage <= 0) return 0;
  const float taken = std::min(amount, AmountStorage);
  // Taking the whole rest leaves exactly 0, so an emptied trolley reads empty.
  AmountStorage = taken >= AmountStorage ? 0.f : AmountStorage - taken;
  // An empty trolley drops its product, which lets AddLoad accept another kind.
  if (AmountStorage == 0) Product = ::ProductNames::Null;
  showLoad();
  return taken;
}

void Trolly::showLoad() {
  for (const MaterialProperty& look : trollyMaterials) {
    if (look.Name != ProductName(Product)) continue;
    // The first object shows with the first unit, the last only when the trolley is full.
    const float share = MaxStorage > 0 ? AmountStorage / MaxStorage : 1.f;
    // With 10 objects and 250 of 1000 units the share is 0.25, and 2.5 rounds up to 3 objects
    // shown.
    BoxMaterialShow(static_cast<int>(std::ceil(share * static_cast<float>(look.Get().size()))));
    return;
  }
  BoxMaterialShow(0);
}

void Trolly::BoxMaterialShow(int value) {
  for (const MaterialProperty& look : trollyMaterials) {
    const bool current = look.Name == ProductName(Product);
    int i = 0;
    // The index advances only in the current look, so a value of 3 shows its objects 0, 1 and 2,
    // while the other looks are hidden whole.
    for (engine::Object* o : look.Get()) o->setActive(current && i++ < value);
  }
}

void Trolly::onStart() {
  CoroutineHandler::DoDelay(*this, kHookOnAfterStart, [this] { ActiveCollider(); });
}

bool Trolly::Call(std::string_view operation, const CallArgs& args) {
  // The trolley's own table is tried first; a name it does not handle goes on to the hitch.
  return callTable().call(*this, operation, args) || IJointAble::Call(operation, args);
}

bool Trolly::HasCall(std::string_view operation) const {
  return callTable().has(operation) || IJointAble::HasCall(operation);
}

void Trolly::describe(engine::Fields& f) {
  IJointAble::describe(f);
  f("trollyMaterials", trollyMaterials);
  f("MaxStorage", MaxStorage);
  f("AmountStorage", AmountStorage);
  f("Product", Product);
}
