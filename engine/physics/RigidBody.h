#pragma once
// A simulated body. The colliders on its object and on descendants without a nearer body make its
// shape; its mass is spread over them by volume, and its centre of mass is their volume-weighted
// centre unless one is set. Dynamic bodies move under gravity, forces and contacts and write their
// pose into the transform after each step; kinematic bodies follow their transform and push
// dynamic ones without being pushed back.
//
// Moving a body's transform (or an ancestor's) teleports it: position and rotation jump, velocity
// stays. teleport() says so outright and applies at once; use it wherever code places a body (a
// level start, a spawned trailer put at its point, a restored pose). movePosition/moveRotation
// instead sweep a kinematic body through the next step, so what it pushes gains the speed of the
// move.
//
// With `interpolate` on, the transform holds, outside physics steps, the pose between the body's
// last two steps that scaled time has reached, so frame hooks, cameras, the UI and rendering see
// smooth motion although steps and frames do not line up; position() and rotation(), and
// everything inside a physics step, read the simulated pose. Turn it on for what the camera
// follows or a player watches move: drivable vehicles, towed equipment, loads.
//
// Settings are plain fields, applied at the start of the next physics step. Forces added at any
// time act during the next step and are then cleared. Units: metres, kilograms, seconds, newtons;
// angular velocity in degrees per second, as every angle in the engine.

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodySlot;
}

/// Axes a body may not move along or turn about (world axes), combined as bits.
struct Freeze {
  enum : std::uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
  };
};

enum class ForceMode : std::uint8_t {
  Force,           ///< newtons, acting over the step
  Acceleration,    ///< metres per second squared, whatever the mass
  Impulse,         ///< newton seconds, at once
  VelocityChange,  ///< metres per second, at once, whatever the mass
};

class RigidBody : public Component {
 public:
  // Settings.
  float mass = 1;
  /// Linear drag: each step the velocity is divided by (1 + drag × step).
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  /// Freeze bits.
  std::uint8_t constraints = Freeze::None;
  /// While true the centre of mass follows the colliders; setCenterOfMass clears it.
  bool automaticCenterOfMass = true;
  /// The centre of mass in the object's local space, used while automaticCenterOfMass is false.
  glm::vec3 customCenterOfMass{0};
  /// Show the pose between steps outside them (see above).
  bool interpolate = false;

  /// The simulated pose: where the body is for the physics, whatever its transform shows.
  glm::vec3 position() const;
  glm::quat rotation() const;
  /// Puts the body here now, keeping its velocity, with no motion in between to show.
  void teleport(const glm::vec3& position, const glm::quat& rotation);

  /// The centre of mass in local space: the custom one, or the one the colliders give.
  glm::vec3 centerOfMass() const;
  void setCenterOfMass(const glm::vec3& local);
  void resetCenterOfMass() { automaticCenterOfMass = true; }
  glm::vec3 worldCenterOfMass() const;

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  /// Degrees per second about each world axis.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& degreesPerSecond);
  /// The velocity of a world point carried by the body.
  glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// A force at a world point: it pushes and turns the body.
  void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  /// A torque in newton metres about world axes (ForceMode::VelocityChange and Acceleration take
  /// degrees per second and degrees per second squared).
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  /// Kinematic bodies: reach this pose during the next step, carrying along what they touch.
  void movePosition(const glm::vec3& position);
  void moveRotation(const glm::quat& rotation);

  /// True while the body is at rest and left out of the simulation until something touches it.
  bool isSleeping() const;
  void wakeUp();

  /// The physics this body is registered with, or null in a world without one.
  PhysicsWorld* physics() const { return physics_; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void describe(Fields& f) override;

 private:
  friend class PhysicsWorld;

  struct Pending {
    glm::vec3 force{0}, torque{0}, impulse{0}, angularImpulse{0};
    glm::vec3 velocityChange{0}, angularVelocityChange{0}, angularAcceleration{0};
  };

  PhysicsWorld* physics_ = nullptr;
  detail::BodySlot* slot_ = nullptr;
  // Kept while the body is not simulated (not yet built, or disabled), applied when it is.
  glm::vec3 velocity_{0};
  glm::vec3 angularVelocity_{0};
  Pending pending_;
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;
};

}  // namespace engine
