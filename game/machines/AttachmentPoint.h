#pragma once
// A marker on a vehicle that says where implements hitch. A vehicle's "Huk" hook collider has at
// least two on its own object and its ancestors: listed from the hook upward, the first is the
// towing point (where a jointed implement's hitch point is brought, and the body its joint holds
// on to), the second sits on the vehicle's root next to its IVehicleInput and IMachineActions
// and marks where fixed implements are mounted.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Collider;
class Object;
class RigidBody;
}  // namespace engine

class AttachmentPoint : public engine::Component {
 public:
  /// The point an implement's own hitch point is brought to; this object when unset.
  engine::Ref<engine::Object> attamentPoint;
  /// Set while a jointed implement is hitched to this vehicle; nothing reads it.
  bool isAttached = false;
  /// The body a jointed implement's joint holds on to.
  engine::Ref<engine::RigidBody> connnetedBody;

  /// The point as a transform: attamentPoint, or this object's own.
  engine::Transform& point() const;

  /// The points on `hook`'s object and its ancestors, nearest first. A vehicle that has fewer
  /// than the two a hitch needs is reported and gives none, so nothing hitches to it.
  static std::vector<engine::Ref<AttachmentPoint>> OfHook(const engine::Collider& hook);

  void describe(engine::Fields& f) override;
};
