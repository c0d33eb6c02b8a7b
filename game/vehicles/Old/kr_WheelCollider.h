#pragma once
// The older wheel component, kept for equipment built before the ray-cast wheel: it does no
// physics of its own but turns a wheel model after one of the vehicle package's wheels. Each
// physics step it reads that wheel's world pose and, on an object with a vehicle among its
// parents, sets the model's local rotation to (the pose's angle about x × the vehicle's speed,
// the model's own angle about y, the model's own angle about z).
//
// The package's wheels stand in for an engine wheel collider: `col` names a vehicle and the index
// of one of its wheels.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"

namespace engine {
class Object;
}
namespace vehicle {
class Vehicle;
struct WheelState;
}  // namespace vehicle

namespace Old {

class kr_WheelCollider : public engine::Component {
 public:
  /// One wheel of a vehicle of the vehicle package.
  struct WheelCollider {
    engine::Ref<vehicle::Vehicle> vehicle;
    int index = 0;
    /// The wheel as the vehicle saw it in its last step; null without one.
    const vehicle::WheelState* state() const;
    void describe(engine::Fields& f);
  };

  WheelCollider col;
  engine::Ref<engine::Object> Model;

  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;
};

}  // namespace Old
