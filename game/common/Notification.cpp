#include "game/common/Notification.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

TransfromObj Notification::GetTransformValues(const engine::Transform& transform) {
  return TransfromObj{transform.position(), transform.eulerAngles()};
}

void Notification::SetTransformValues(engine::Transform& transform, const TransfromObj& values) {
  transform.setPosition(values.position);
  transform.setEulerAngles(values.rotation);
}

void Notification::SetActiveOther(engine::Object* off, engine::Object* on) {
  if (off) off->setActive(false);
  if (on) on->setActive(true);
}

int Notification::GetEnumIndex(ProductNames value) {
  const std::string_view name = ProductName(value);
  if (name.empty()) return 0;
  for (std::size_t i = 0; i < kProductNames.size(); ++i) {
    if (kProductNames[i] == name) return static_cast<int>(i);
  }
  return 0;
}
