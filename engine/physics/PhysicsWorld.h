#pragma once
// The physics of one world, on Bullet. A subsystem stepped at the world's fixed physics step:
//
//   engine::World world;
//   engine::PhysicsWorld physics(world);   // adds itself to the world; addSubsystem again is harmless
//
// It must not outlive its World (declare it after the World it belongs to).
//
// Each step (World::frame stage 2, after the components' onPhysicsStep hooks):
//   1. sync: bodies, colliders and joints added, removed, enabled or changed since the last step
//      are rebuilt; kinematic bodies and moved static colliders take their transforms' poses, and
//      dynamic bodies whose transforms were moved by code are teleported there;
//   2. the beforeStep() hook (vehicles drive here, after every controller has written its inputs);
//   3. forces added since the last step are applied and Bullet steps once;
//   4. dynamic bodies write their poses into their transforms;
//   5. contacts are compared with the previous step's and the trigger and collision hooks run, in
//      a fixed order (by the colliders' registration order), to the components of each collider's
//      object and of its body's object: both sides of every pair hear every event.
//
// The sync reads every body and the colliders on bodies each step; a static collider only when it
// changed: added, enabled or disabled, moved (it or an ancestor), its layer set, a body added or
// removed above it, or its fields written by reflection or followed by Collider::markChanged().
//
// Interpolated bodies (RigidBody::interpolate): after the frame's steps their transforms show the
// pose between the last two steps that scaled time has reached, so everything outside the steps
// sees smooth motion; before the next step the simulated pose is put back. A shown pose is not a
// move: it never reaches Bullet. Code that moves such a transform between steps moves the body
// (RigidBody::teleport does it and also forgets the motion in between).
//
// Contact rules: a trigger pair counts when at least one side has a body (kinematic included); a
// collision needs at least one dynamic body; two colliders of one body never touch; layers follow
// the matrix in layers(). Surfaces within kContactOffset of each other count as touching. Stay is
// heard every step while a pair touches; disabling a collider, deactivating or destroying its
// object ends its contacts at once with exit events.
//
// Queries see the world as of the last step, plus anything added, enabled or changed since (they
// sync first), with bodies at their simulated poses.

#include "engine/core/Hook.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class ConfigurableJoint;
class RigidBody;
class World;
namespace detail {
struct PhysicsAccess;
}

class PhysicsWorld : public Subsystem {
 public:
  static constexpr float kContactOffset = 0.01f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }
  Layers& layers() { return layers_; }
  const Layers& layers() const { return layers_; }
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& gravity);

  /// Constraint solver passes per step (20): more hold joints and stacks stiffer, at a cost.
  int solverIterations() const;
  void setSolverIterations(int iterations);

  void beginPhysicsStep() override;
  void simulate(float step) override;
  void endPhysicsSteps(float fraction) override;

  /// The nearest hit along the ray within maxDistance. A zero or non-finite direction is reported
  /// and hits nothing; a ray that starts inside a collider does not hit that collider.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               const QueryFilter& filter = {});
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const QueryFilter& filter = {});
  /// Every hit along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     const QueryFilter& filter = {});
  /// The first collider a sphere of this radius touches when swept along the ray; the distance is
  /// how far its centre travelled, the point where it touched. A sweep that starts touching a
  /// collider does not hit that collider.
  bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  RaycastHit& hit, const QueryFilter& filter = {});

  /// Runs in every step after the sync and before forces are applied (see above).
  Hook<void()>& beforeStep() { return beforeStep_; }

  /// Bodies and colliders the simulation holds right now (after the last sync).
  std::size_t simulatedBodyCount() const;
  std::size_t simulatedColliderCount() const;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class ConfigurableJoint;
  friend struct detail::PhysicsAccess;
  struct Impl;

  // Called by the components' hooks.
  void add(Collider& collider);
  void add(RigidBody& body);
  void add(ConfigurableJoint& joint);
  void remove(Collider& collider);
  void remove(RigidBody& body);
  void remove(ConfigurableJoint& joint);
  void endContacts(Collider& collider);
  /// The collider's settings or state changed: look at it in the next sync.
  void changed(Collider& collider);
  /// Moves the simulated body to its transform's pose now and forgets its interpolation history.
  void teleport(RigidBody& body);
  void markDirty();

  World& world_;
  Layers layers_;
  Hook<void()> beforeStep_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
