/*
 * Turns a vehicle-and-index pair into wheel state and poses a model from it; a link that does not
 * resolve leaves the model as it was.
 */
#include "game/vehicles/Old/kr_WheelCollider.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "packages/vehicle/Vehicle.h"

namespace Old {

const vehicle::WheelState* kr_WheelCollider::WheelCollider::state() const {
  const vehicle::Vehicle* v = vehicle.get();
  // The negative test comes before the cast, which would turn -1 into a huge unsigned index.
  if (!v || index < 0 || static_cast<std::size_t>(index) >= v->wheelStates().size()) return nullptr;
  return &v->wheelStates()[static_cast<std::size_t>(index)];
}

void kr_WheelCollider::WheelCollider::describe(engine::Fields& f) {
  f("vehicle", vehicle);
  f("index", index);
}

void kr_WheelCollider::onPhysicsStep() {
  const vehicle::WheelState* wheel = col.state();
  engine::Object* model = Model.get();
  if (!wheel || !model) return;
  // The speed comes from the vehicle above this component, which need not be the one `col` names.
  const vehicle::Vehicle* carrier = getComponentInParent<vehicle::Vehicle>();
  if (!carrier) return;
  const glm::vec3 own = model->transform().localEulerAngles();
  model->transform().setLocalEulerAngles({engine::quatToEuler(wheel->rotation).x * carrier->speed(), own.y, own.z});
}

void kr_WheelCollider::describe(engine::Fields& f) {
  f("col", col);
  f("Model", Model);
}

}  // namespace Old
