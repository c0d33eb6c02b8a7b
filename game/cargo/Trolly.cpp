#include "game/cargo/Trolly.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/common/CoroutineHandler.h"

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
    for (engine::Transform* child : root->transform().children()) objects.push_back(&child->object());
  }
  return objects;
}

void Trolly::MaterialProperty::describe(engine::Fields& f) {
  f("Name", Name);
  f("parentTransforom", parentTransforom);
}

void Trolly::onStart() {
  CoroutineHandler::DoDelay(*this, kHookOnAfterStart, [this] { ActiveCollider(); });
}

bool Trolly::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args) || IJointAble::Call(operation, args);
}

bool Trolly::HasCall(std::string_view operation) const {
  return callTable().has(operation) || IJointAble::HasCall(operation);
}

void Trolly::describe(engine::Fields& f) {
  IJointAble::describe(f);
  f("trollyMaterials", trollyMaterials);
}
