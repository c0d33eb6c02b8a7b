#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent, with
// world values derived on demand and cached until something up the chain moves.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Transform;

enum class Space { World, Self };

/// Told when a watched transform's world placement may have changed (it, or something above it,
/// moved or was re-parented) or its object's layer changed, so a subsystem that mirrors objects
/// (the physics' static colliders) hears of changes instead of comparing every object each step.
class TransformWatcher {
 public:
  virtual void transformChanged(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(Object& owner) : object_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return object_; }

  Transform* parent() const { return parent_; }
  /// Re-parents; keepWorld keeps the world placement (the local values change), otherwise the
  /// local values stay and the world placement follows the new parent. Null makes a root.
  void setParent(Transform* parent, bool keepWorld = true);
  Transform& root();
  bool isChildOf(const Transform& ancestor) const;
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  /// The child at index i (0 is the first), or null when out of range.
  Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  /// A descendant by a slash-separated path of names ("Panel/Text"), or null.
  Transform* find(std::string_view path) const;

  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s);
  void setLocal(const glm::vec3& position, const glm::quat& rotation);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  /// The world scale: the product of the local scales up the chain.
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  /// Rotation only: scale does not change directions.
  glm::vec3 transformDirection(const glm::vec3& local) const;
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
  /// Rotation and scale, no translation.
  glm::vec3 transformVector(const glm::vec3& local) const;

  void translate(const glm::vec3& delta, Space space = Space::Self);
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  /// Counts every change of placement, so watchers (physics, renderer) can skip unchanged ones.
  std::uint64_t version() const { return version_; }
  /// One watcher per transform; null stops watching.
  void setWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  TransformWatcher* watcher() const { return watcher_; }

 private:
  friend class World;
  friend class Object;
  void markDirty();
  void detachFromParent();
  void notifyWatcher() {
    if (watcher_) watcher_->transformChanged(*this);
  }

  Object& object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  std::uint64_t version_ = 0;
  TransformWatcher* watcher_ = nullptr;
};

}  // namespace engine
