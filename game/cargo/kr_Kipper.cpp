#include "game/cargo/kr_Kipper.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void kr_Kipper::MaterialType::describe(engine::Fields& f) {
  f("name", name);
  f("parentTransfom", parentTransfom);
}

void kr_Kipper::CountMaterial::Initialize() {
  carryObjects.clear();
  engine::Object* root = parentTransfom.get();
  if (!root) return;
  for (engine::Transform* child : root->transform().children()) carryObjects.emplace_back(&child->object());
  root->setActive(true);
}

void kr_Kipper::CountMaterial::FullLoaded() {
  for (const auto& o : carryObjects) {
    if (engine::Object* carried = o.get()) carried->setActive(true);
  }
}

void kr_Kipper::CountMaterial::describe(engine::Fields& f) {
  MaterialType::describe(f);
  f("value", value);
}

void kr_Kipper::ScaleMaterial::Initialize() {
  engine::Object* root = parentTransfom.get();
  scale = root ? root->transform().localScale() : glm::vec3(0);
  if (root) root->setActive(true);
}

void kr_Kipper::ScaleMaterial::FullLoaded() {
  scale.y = 1;
  if (engine::Object* root = parentTransfom.get()) root->transform().setLocalScale(scale);
}

void kr_Kipper::ScaleMaterial::describe(engine::Fields& f) { MaterialType::describe(f); }

void kr_Kipper::SetMaterial(typesEnum _materialTypes, int _index, bool isLoadTrolly) {
  const std::size_t count = _materialTypes == typesEnum::Count ? countMaterials.size() : scaleMaterials.size();
  if (_index < 0 || static_cast<std::size_t>(_index) >= count) {
    engine::logError("{}: no {} load at index {} (the trailer has {})", object().path(),
                     _materialTypes == typesEnum::Count ? "Count" : "Scale", _index, count);
    return;
  }
  materialTypes = _materialTypes;
  matIndex = _index;
  const auto i = static_cast<std::size_t>(_index);
  if (_materialTypes == typesEnum::Count) {
    countMaterials[i].Initialize();
    if (isLoadTrolly) countMaterials[i].FullLoaded();
  } else {
    scaleMaterials[i].Initialize();
    if (isLoadTrolly) scaleMaterials[i].FullLoaded();
  }
}

void kr_Kipper::MaterialTriggerEvent() {
  if (CounterAction) CounterAction();
}

namespace {
const CallTable<kr_Kipper>& callTable() {
  static const CallTable<kr_Kipper> table = [] {
    CallTable<kr_Kipper> t;
    t.add("MaterialTriggerEvent", &kr_Kipper::MaterialTriggerEvent);
    return t;
  }();
  return table;
}
}  // namespace

bool kr_Kipper::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args) || IJointAble::Call(operation, args);
}

bool kr_Kipper::HasCall(std::string_view operation) const {
  return callTable().has(operation) || IJointAble::HasCall(operation);
}

void kr_Kipper::describe(engine::Fields& f) {
  IJointAble::describe(f);
  f("countMaterials", countMaterials);
  f("scaleMaterials", scaleMaterials);
  f("MaxStorage", MaxStorage);
  f("IsEmpty", IsEmpty);
  f("IsFull", IsFull);
}
