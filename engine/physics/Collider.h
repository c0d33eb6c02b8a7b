#pragma once
// The base of every collider: the space a scene object takes up for the physics. A collider with
// an active RigidBody on its object or an ancestor belongs to the nearest such body (the colliders
// of a body and of its descendants without a nearer body form one compound); without one it is
// static. A trigger reports overlaps and lets everything pass through. The collider's object's
// layer is its collision layer.
//
// Settings are plain fields so scene files and copies can write them. The physics reads them when
// the collider is added or enabled, and again after markChanged(): scene files, copies, scripts
// and setMesh call it themselves; code that writes a collider's fields later calls it too. (The
// colliders of a body are also read every step, as their body's parts move.) A derived collider
// that overrides one of the hooks below must call this class's version.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderSlot;
}

/// The shape of a collider in its object's local space, before the object's scale.
struct ShapeDesc {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Mesh };
  Kind kind = Kind::Box;
  /// Box: full size. Sphere: radius in x. Capsule and cylinder: radius in x, full height in y.
  glm::vec3 size{0};
  /// The long axis of a capsule or cylinder: 0 X, 1 Y, 2 Z.
  int axis = 1;
  /// A mesh collider's data revision.
  std::uint64_t revision = 0;
  bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
 public:
  /// Reports overlaps through the trigger hooks instead of colliding.
  bool isTrigger = false;
  /// The shape's centre in the object's local space.
  glm::vec3 center{0};

  virtual ShapeDesc shape() const = 0;

  /// The body this collider moves with: the nearest enabled RigidBody on its object or above,
  /// or null for a static collider.
  RigidBody* attachedRigidbody() const;
  /// The physics this collider is registered with, or null in a world without one.
  PhysicsWorld* physics() const { return physics_; }
  /// Tells the physics the settings changed: it reads them again before the next step or query.
  void markChanged();

  void onCreate() override;
  void onEnable() override;
  /// Ends this collider's contacts at once: both sides hear the exit.
  void onDisable() override;
  void onDestroy() override;
  void onFieldsWritten() override;
  void describe(Fields& f) override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;
  detail::ColliderSlot* slot_ = nullptr;
};

}  // namespace engine
