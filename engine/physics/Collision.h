#pragma once
// What a collision hook hears: the other collider and its body, where the two touch, and how fast
// they met. Each side gets its own view, so "other" and the normals always read from the receiver.

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class Object;
class RigidBody;
class Transform;

struct ContactPoint {
  glm::vec3 point{0};
  /// Unit normal pointing from the other collider towards this one: the way this side is pushed.
  glm::vec3 normal{0};
  /// Distance between the surfaces; negative while they overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  /// The other collider; never null in a delivered collision.
  Collider* collider = nullptr;
  /// The other collider's body, null when it is static.
  RigidBody* rigidBody = nullptr;
  /// Empty in an exit.
  std::vector<ContactPoint> contacts;
  /// This side's velocity minus the other's, taken before the step that found the contact, so an
  /// impact reads at full speed rather than after the solver has stopped it.
  glm::vec3 relativeVelocity{0};

  /// The other collider's object and transform.
  Object& object() const;
  Transform& transform() const;
};

}  // namespace engine
