/*
 * Keeps a tree of placements in which the local values are stored and the world matrix and
 * rotation are caches. Setters write local values and call markDirty, which flags the subtree; the
 * next world read goes through localToWorld, which recomputes up the chain as far as needed.
 * World-space setters first convert into the parent's frame, then take the same path. setParent
 * also keeps the owning object's scene and teardown state in step with the tree.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

void Transform::markDirty() {
  ++version_;
  notifyWatcher();
  if (dirty_) {
    // Already dirty means every descendant is too, except those added since: check them anyway.
    for (Transform* c : children_) {
      if (!c->dirty_) c->markDirty();
    }
    return;
  }
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

const glm::mat4& Transform::localToWorld() const {
  if (dirty_) {
    glm::mat4 local = compose(localPosition_, localRotation_, localScale_);
    if (parent_) {
      world_ = parent_->localToWorld() * local;
      // Accumulated as quaternions rather than extracted from the matrix, so scale up the chain
      // cannot distort it; normalizing stops rounding errors from growing with depth.
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

// Inverted on each call, since only the forward matrix is cached. Needs a non-zero scale on each
// axis up the chain, or the matrix has no inverse.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

// Touches neither the caches nor the version, so a caller that keeps using the transform must mark
// it dirty afterwards.
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would make the parent walks in root() and lossyScale() endless.
  if (parent && (parent == this || parent->isChildOf(*this))) {
    logError("cannot make '{}' a child of its own descendant '{}'", object_.name(), parent->object_.name());
    return;
  }
  if (parent && (parent->object_.dying() || !parent->object_.alive())) {
    logError("cannot move '{}' under '{}': that object is being destroyed", object_.path(), parent->object_.path());
    return;
  }
  // A tree whose disable hooks are running may still move; once it is Destroying,
  // World::destroyNow has collected it for destruction and it must stay put.
  if (object_.teardown_ == Object::Teardown::Destroying || !object_.alive()) {
    logError("cannot move '{}': it is being destroyed", object_.path());
    return;
  }
  // World values and scene are read while the old parent is still linked; after the detach they
  // could no longer be derived.
  glm::vec3 p = position();
  glm::quat q = rotation();
  glm::vec3 s = lossyScale();
  Scene* scene = object_.scene();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(p);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
      // Undoes the parent's scale per axis: world scale 6 under parent scale 2 gives local 3. An
      // axis the parent scales to zero has no solution and gets 0.
      glm::vec3 ps = parent_->lossyScale();
      localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0);
    } else {
      localPosition_ = p;
      localRotation_ = q;
      localScale_ = s;
    }
  }
  // A root carries its tree's scene; a new root keeps the scene it was in.
  if (!parent_) object_.scene_ = scene;
  // Moved out of a tree whose disable hooks are running: it is no longer part of what goes.
  if (object_.teardown_ == Object::Teardown::Disabling && !(parent_ && parent_->object_.dying())) {
    object_.markTree(Object::Teardown::None);
  }
  // With the flag clear, markDirty takes its full path and calls each direct child, even one that
  // was dirty already.
  dirty_ = false;
  markDirty();
  // Comes last, so hooks run from here find the links, scene and local values already updated.
  object_.hierarchyChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself, and an ancestor at any depth matches.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts after removal: in A, B, C, moving A to 1 gives B, A, C. Out-of-range values
// clamp to the ends. Order does not affect placement, so nothing is marked dirty.
void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// Takes one name per turn and commits to the first child that matches, without trying a later
// namesake if the rest of the path fails. An empty path returns this transform, which
// World::findPath relies on for a bare root name.
Transform* Transform::find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->object_.name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }

void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  markDirty();
}

// One markDirty for both values, so the version rises once and a watcher hears one call for this
// transform.
void Transform::setLocal(const glm::vec3& position, const glm::quat& rotation) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  markDirty();
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(const glm::vec3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
  // Called only to refresh worldRotation_, which it computes along with the matrix.
  localToWorld();
  return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
  // World rotation is parent * local, so local is inverse(parent) * world.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  if (parent_) {
    localPosition_ = parent_->inverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  markDirty();
}

// Ignores the rotations between levels: a rotated child under a non-uniformly scaled parent is
// sheared, which three factors cannot express.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kUp; }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  // A fourth component of 1 lets the matrix's translation apply; transformVector passes 0 to leave
  // it out.
  return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::transformVector(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 0.f));
}

void Transform::translate(const glm::vec3& delta, Space space) {
  // A Self delta is turned but not scaled, so a delta of length 1 covers one world unit even at
  // scale 3.
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat r = eulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) setLocalRotation(localRotation_ * r);
  else setRotation(r * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat r = angleAxis(degrees, axis);
  // Rotates the offset from the pivot and adds it back: at (3,0,0), 180 degrees about y around
  // (1,0,0) turns offset (2,0,0) into (-2,0,0), giving (-1,0,0).
  setPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 d = target - position();
  // Closer than 1e-6 units the target gives no usable direction, so the rotation is left alone.
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(lookRotation(d, worldUp));
}

}  // namespace engine
