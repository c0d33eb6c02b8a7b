#pragma once
// A joint between this object's RigidBody and a connected body (or the world), configured per
// axis: each of the three linear and three angular degrees of freedom is locked, limited or free.
//
// The joint frame sits at `anchor` with its X along `axis` and its Y along `secondaryAxis` (both
// in this object's local space). Angles are measured from the relative pose the two bodies had
// when the joint was first built (at the first physics step after it was added or reconfigured),
// as the rotation of this body relative to the connected one. With autoConfigureConnectedAnchor
// the connected side's anchor is wherever this anchor was at that moment.
//
// Settings are plain fields, re-read each step; a change rebuilds the joint from the stored rest
// pose. The joint is also rebuilt whenever either body's shape is rebuilt (a collider mounted, a
// body destroyed and added again), so it survives implements being fixed to and taken off a body.
// A connected body that is destroyed leaves the joint holding on to the world.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct JointSlot;
}

enum class JointMotion : std::uint8_t { Locked, Limited, Free };

class ConfigurableJoint : public Component {
 public:
  // Settings.
  /// Empty: joined to the world.
  Ref<RigidBody> connectedBody;
  glm::vec3 anchor{0};
  glm::vec3 axis{1, 0, 0};
  glm::vec3 secondaryAxis{0, 1, 0};
  bool autoConfigureConnectedAnchor = true;
  /// In the connected body's local space (world space without one); used when not auto-configured.
  glm::vec3 connectedAnchor{0};

  JointMotion xMotion = JointMotion::Free;
  JointMotion yMotion = JointMotion::Free;
  JointMotion zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free;
  JointMotion angularYMotion = JointMotion::Free;
  JointMotion angularZMotion = JointMotion::Free;
  /// Metres either way along each limited linear axis.
  float linearLimit = 0;
  /// Degrees about the joint's X, Y and Z axes, for limited angular axes.
  glm::vec3 lowAngularLimit{0};
  glm::vec3 highAngularLimit{0};
  /// Whether the two joined bodies still collide with each other.
  bool enableCollision = false;

  /// Sets the limits of one angular axis (0 X, 1 Y, 2 Z) to [low, high] degrees.
  void setAngularLimit(int axisIndex, float low, float high);
  /// Sets the limits of one angular axis to [-limit, limit] degrees.
  void setAngularLimit(int axisIndex, float limit) { setAngularLimit(axisIndex, -limit, limit); }
  void setLinearMotion(JointMotion motion) { xMotion = yMotion = zMotion = motion; }
  void setAngularMotion(JointMotion motion) { angularXMotion = angularYMotion = angularZMotion = motion; }
  /// Takes the rest pose and the connected anchor again from where the bodies are now.
  void reconfigure();
  /// True while the joint acts in the simulation (both bodies simulated).
  bool active() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void describe(Fields& f) override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;
  detail::JointSlot* slot_ = nullptr;
};

}  // namespace engine
