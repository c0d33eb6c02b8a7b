#pragma once
// Internal to engine/physics: what the physics keeps for each of its components, and the glue
// between glm and Bullet. Nothing outside this module includes it (tests may).

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// A rigid placement: rotation then translation, no scale.
struct Pose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};

  static Pose offset(const glm::vec3& p) { return {p, glm::quat(1, 0, 0, 0)}; }
  Pose operator*(const Pose& o) const { return {position + rotation * o.position, rotation * o.rotation}; }
  Pose inverse() const {
    glm::quat inv = glm::inverse(rotation);
    return {inv * -position, inv};
  }
  glm::vec3 apply(const glm::vec3& p) const { return position + rotation * p; }
};

inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), glm::normalize(toGlm(t.getRotation()))}; }

inline Pose worldPose(const Transform& t) { return {t.position(), t.rotation()}; }

/// Bullet's per-axis factors for a body's Freeze bits.
inline btVector3 linearFactor(std::uint8_t c) {
  return {c & Freeze::PositionX ? 0.f : 1.f, c & Freeze::PositionY ? 0.f : 1.f, c & Freeze::PositionZ ? 0.f : 1.f};
}
inline btVector3 angularFactor(std::uint8_t c) {
  return {c & Freeze::RotationX ? 0.f : 1.f, c & Freeze::RotationY ? 0.f : 1.f, c & Freeze::RotationZ ? 0.f : 1.f};
}

struct BodySlot;
struct ColliderSlot;

/// The user pointer of every Bullet collision object: which body or collider it stands for.
struct ObjectTag {
  BodySlot* body = nullptr;
  ColliderSlot* collider = nullptr;
};

inline const ObjectTag* tagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

/// Triangle data as Bullet reads it, scaled, kept alive as long as the shape that uses it.
struct MeshData {
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

/// A body's settings as they were last applied.
struct BodyParams {
  float mass = -1;
  float drag = -1;
  float angularDrag = -1;
  float step = 0;
  bool useGravity = true;
  bool isKinematic = false;
  std::uint8_t constraints = 0;
  bool automaticCenterOfMass = true;
  glm::vec3 customCenterOfMass{0};
  bool operator==(const BodyParams&) const = default;
};

struct BodySlot {
  RigidBody* rb = nullptr;
  Life life;
  std::uint64_t seq = 0;
  // A second body on an object that has one; it never simulates.
  bool duplicate = false;

  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  /// The colliders of the compound, in registration order: child i of the compound is children[i].
  std::vector<ColliderSlot*> children;
  /// Triggers riding on the body as objects of their own, placed after every step.
  std::vector<ColliderSlot*> riders;
  ObjectTag tag;

  BodyParams params;
  float mass = 1;  // params.mass, made usable
  /// The centre of mass in the body frame: the object's world pose without scale.
  glm::vec3 com{0};
  glm::vec3 scale{1};
  std::uint64_t seenVersion = 0;
  /// Counts rebuilds, so joints know when to rebuild too.
  std::uint32_t generation = 0;
  std::uint32_t layerBits = 0;
  std::uint32_t layerMask = 0;
  glm::vec3 stepVelocity{0};
  bool inWorld = false;
  bool rebuild = true;
  bool fresh = true;
  bool wasKinematic = false;
  bool moving = false;  // a kinematic sweep is under way this step
  Pose moveTarget;

  // Interpolation: the simulated poses before and after the last step, and the transform's
  // version once the world was shown a pose between them (a different version means code moved it).
  Pose previous, current;
  std::uint64_t shownVersion = 0;
  bool stepped = false;  // previous and current hold a step

  bool simulated() const { return bt != nullptr; }
  bool kinematic() const { return params.isKinematic; }
};

struct ColliderSlot {
  enum class Mode : std::uint8_t { None, Child, Own };

  Collider* c = nullptr;
  Life life;
  std::uint64_t seq = 0;

  Mode mode = Mode::None;
  /// The body it moves with: as a compound child, or as a trigger riding on the body.
  BodySlot* owner = nullptr;

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshData> mesh;
  float volume = 0;
  bool shapeBuilt = false;
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;

  ShapeDesc desc;
  glm::vec3 scale{1};
  bool trigger = false;
  int layer = 0;
  /// Placement in the owner's body frame (before the centre-of-mass shift), centre included.
  Pose rel;
  bool warnedMeshOnBody = false;
  /// Where a static collider was last placed.
  Pose placed;
  /// Waiting in the list of colliders to look at in the next sync.
  bool queued = false;
  /// Static: its object's transform tells the physics when it moves.
  bool watched = false;
};

/// A joint's settings as they were last built.
struct JointParams {
  JointMotion motion[6] = {};
  float linearLimit = 0;
  glm::vec3 low{0}, high{0};
  bool enableCollision = false;
  glm::vec3 anchor{0}, axis{0}, secondaryAxis{0}, connectedAnchor{0};
  bool autoConfigure = true;
  bool operator==(const JointParams&) const = default;
};

struct JointSlot {
  ConfigurableJoint* j = nullptr;
  Life life;
  std::uint64_t seq = 0;

  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodySlot* own = nullptr;
  BodySlot* connected = nullptr;
  std::uint32_t ownGeneration = 0;
  std::uint32_t connectedGeneration = 0;
  JointParams params;

  /// The joint frame in the connected object's space (world space without one), taken when the
  /// joint was configured: the rest pose that angles are measured from.
  Pose connectedFrame;
  bool configured = false;
  bool reconfigure = false;
  std::uint64_t configuredWith = 0;  // the connected body's seq then, 0 for the world
  bool warned = false;
};

}  // namespace engine::detail
