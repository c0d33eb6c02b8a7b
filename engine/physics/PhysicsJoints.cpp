// Configurable joints as Bullet 6-DOF constraints: their frames, limits, and rebuilding them when
// either body is rebuilt.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsImpl.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace engine {

using detail::BodySlot;
using detail::JointSlot;
using detail::Pose;
using detail::toBt;
using detail::worldPose;

namespace {

// Takes a copy of the joint's settings that syncJoint compares with the copy kept at the last
// build, so any edit to them shows as a difference. Motions 0 to 2 are the linear axes and 3 to 5
// the angular ones, the order in which Bullet numbers the limits of a 6-DOF constraint.
detail::JointParams paramsOf(const ConfigurableJoint& j) {
  detail::JointParams p;
  JointMotion m[6] = {j.xMotion, j.yMotion, j.zMotion, j.angularXMotion, j.angularYMotion, j.angularZMotion};
  std::copy(std::begin(m), std::end(m), std::begin(p.motion));
  p.linearLimit = j.linearLimit;
  p.low = j.lowAngularLimit;
  p.high = j.highAngularLimit;
  p.enableCollision = j.enableCollision;
  p.anchor = j.anchor;
  p.axis = j.axis;
  p.secondaryAxis = j.secondaryAxis;
  p.connectedAnchor = j.connectedAnchor;
  p.autoConfigure = j.autoConfigureConnectedAnchor;
  return p;
}

// The joint frame's rotation in its object: X along `axis`, Y along `secondaryAxis` made
// perpendicular, Z completing them.
glm::quat jointBasis(const ConfigurableJoint& j) {
  glm::vec3 x = normalizeSafe(j.axis);
  // Subtracting the part that lies along X leaves the perpendicular rest: with axis (1,0,0) and
  // secondary (1,1,0) the dot product is 1, which leaves (0,1,0).
  glm::vec3 y = normalizeSafe(j.secondaryAxis - x * glm::dot(x, j.secondaryAxis));
  if (x == glm::vec3(0) || y == glm::vec3(0) || !finite(x) || !finite(y)) {
    logWarning("joint on '{}': axis and secondary axis must be two different directions; using X and Y",
               j.object().path());
    return glm::quat(1, 0, 0, 0);
  }
  glm::vec3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// The angle computed in the middle of Bullet's rotation order is only sound within ±90 degrees,
// so the axis with the narrowest range goes there.
RotateOrder rotateOrderFor(const detail::JointParams& p) {
  float range[3];
  for (int i = 0; i < 3; ++i) {
    JointMotion m = p.motion[3 + i];
    range[i] = m == JointMotion::Locked ? 0.f : m == JointMotion::Limited ? std::abs(p.high[i] - p.low[i]) : 360.f;
  }
  // A locked axis counts as 0 and a free one as 360. Ranges of 360, 90 and 0 for X, Y and Z put Z
  // in the middle; 0, 90 and 90 put X there. With all three equal, both tests fail and Y stays in
  // the middle.
  if (range[2] < range[1] && range[2] <= range[0]) return RO_XZY;
  if (range[0] < range[1] && range[0] < range[2]) return RO_YXZ;
  return RO_XYZ;
}

int middleAxis(RotateOrder o) { return o == RO_XZY ? 2 : o == RO_YXZ ? 0 : 1; }

}  // namespace

// Runs for each joint at the end of a sync, once the bodies are built and placed. It works out
// whether the joint can act now, drops a constraint that no longer fits, and builds the new one in
// the same call, so no step runs without it.
void PhysicsWorld::Impl::syncJoint(JointSlot& s) {
  ConfigurableJoint& j = *s.j;
  BodySlot* own = j.isActiveAndEnabled() ? bodyOf(j.object()) : nullptr;
  if (j.isActiveAndEnabled() && !own && !s.warned) {
    logWarning("joint on '{}' needs an active RigidBody on its own object; it does nothing until it has one",
               j.object().path());
    s.warned = true;
  }
  if (own) s.warned = false;
  RigidBody* conn = j.connectedBody.get();
  BodySlot* connected = conn && conn->slot_ && conn->slot_->simulated() ? conn->slot_ : nullptr;
  // No connected body means a joint to the world, but one that is set and not simulated means the
  // joint has to wait. Testing `connected` alone would pin the joint to the world in the second
  // case.
  bool want = own && (!conn || connected);
  if (want && connected == own) {
    if (!s.warned) logWarning("joint on '{}' is connected to its own body; it does nothing", j.object().path());
    s.warned = true;
    want = false;
  }
  const detail::JointParams p = paramsOf(j);
  // Sequence numbers start at 1, so 0 can stand for the world.
  const std::uint64_t connSeq = connected ? connected->seq : 0;
  // Only these changes take the connected frame afresh from the current poses. Other edits, such
  // as new limits, rebuild the constraint around the frame already held, so a joint that is bent
  // at that moment keeps its old zero.
  if (s.configured && (connSeq != s.configuredWith || p.anchor != s.params.anchor || p.axis != s.params.axis ||
                       p.secondaryAxis != s.params.secondaryAxis || p.autoConfigure != s.params.autoConfigure ||
                       p.connectedAnchor != s.params.connectedAnchor)) {
    s.reconfigure = true;
  }
  // `!want` must come first: past it `own` is known to be set and can be dereferenced. The
  // generations catch a body that was rebuilt in the same slot, which the pointers alone would
  // miss.
  if (s.constraint && (!want || own != s.own || connected != s.connected || own->generation != s.ownGeneration ||
                       (connected && connected->generation != s.connectedGeneration) || !(p == s.params) ||
                       s.reconfigure)) {
    destroyConstraint(s);
  }
  if (want && !s.constraint) buildJoint(s, *own, connected);
}

void PhysicsWorld::Impl::buildJoint(JointSlot& s, BodySlot& own, BodySlot* connected) {
  ConfigurableJoint& j = *s.j;
  const detail::JointParams p = paramsOf(j);
  const Transform& ot = own.rb->transform();
  // Poses carry no scale, so the anchor is scaled here: (0,1,0) on an object scaled by 2 lies 2
  // units from its origin.
  const Pose ownFrame{finite(j.anchor) ? j.anchor * ot.lossyScale() : glm::vec3(0), jointBasis(j)};
  if (!s.configured || s.reconfigure) {
    // Where the bodies stand now becomes the joint's zero, from which the limits are measured. A
    // configured connected anchor replaces only the position; the rotation still comes from this
    // pose.
    const Pose world = worldPose(ot) * ownFrame;
    if (connected) {
      const Transform& ct = connected->rb->transform();
      s.connectedFrame = worldPose(ct).inverse() * world;
      if (!p.autoConfigure) s.connectedFrame.position = j.connectedAnchor * ct.lossyScale();
    } else {
      s.connectedFrame = world;
      // With no connected body the anchor is a point in the world, so no scale applies.
      if (!p.autoConfigure) s.connectedFrame.position = j.connectedAnchor;
    }
    s.configured = true;
    s.reconfigure = false;
    s.configuredWith = connected ? connected->seq : 0;
  }
  // Bullet measures body B relative to body A; this body is B so the limits read as its turn
  // relative to the connected one.
  const btTransform frameB = toBt(Pose::offset(-own.com) * ownFrame);
  // Bullet places a body by its centre of mass, so both frames are shifted from the object's
  // origin to that centre. The fixed body stands for the world and needs no shift.
  const btTransform frameA = toBt(connected ? Pose::offset(-connected->com) * s.connectedFrame : s.connectedFrame);
  btRigidBody& a = connected ? *connected->bt : btTypedConstraint::getFixedBody();
  const RotateOrder order = rotateOrderFor(p);
  s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, *own.bt, frameA, frameB, order);

  auto limits = [](JointMotion m, float low, float high) -> std::pair<float, float> {
    if (m == JointMotion::Locked) return {0.f, 0.f};
    if (m == JointMotion::Free) return {1.f, -1.f};  // lower above upper: free
    return {std::min(low, high), std::max(low, high)};
  };
  // A negative limit counts by its size. Each axis is limited by itself, so limits on X and Y
  // bound a square and not a circle.
  const float lin = std::abs(std::isfinite(p.linearLimit) ? p.linearLimit : 0.f);
  for (int i = 0; i < 3; ++i) {
    auto [lo, hi] = limits(p.motion[i], -lin, lin);
    s.constraint->setLimit(i, lo, hi);
  }
  const int middle = middleAxis(order);
  for (int i = 0; i < 3; ++i) {
    float low = std::isfinite(p.low[i]) ? p.low[i] : 0.f, high = std::isfinite(p.high[i]) ? p.high[i] : 0.f;
    if (low > high && p.motion[3 + i] == JointMotion::Limited) {
      logWarning("joint on '{}': angular limit {} has its low {} above its high {}; swapped", j.object().path(), i, low,
                 high);
    }
    auto [lo, hi] = limits(p.motion[3 + i], glm::radians(low), glm::radians(high));
    // Keeps the middle axis clear of the 90 degree edge: -120 to 40 becomes -85 to 40. A free axis
    // has its lower limit above its upper one and is left alone.
    if (i == middle && lo <= hi) {
      const float edge = glm::radians(85.f);
      lo = std::clamp(lo, -edge, edge);
      hi = std::clamp(hi, -edge, edge);
    }
    s.constraint->setLimit(3 + i, lo, hi);
  }
  for (int i = 0; i < 6; ++i) s.constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
  // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
  dynamics.addConstraint(s.constraint.get(), !p.enableCollision);
  // A sleeping body is not solved, so the new constraint would not act on it until something else
  // woke it.
  own.bt->activate(true);
  if (connected) connected->bt->activate(true);
  s.own = &own;
  s.connected = connected;
  s.ownGeneration = own.generation;
  s.connectedGeneration = connected ? connected->generation : 0;
  s.params = p;
}

// The world holds a plain pointer to the constraint, so it is removed there before being freed.
// The connected frame and `configured` stay, which lets a rebuilt joint keep its zero. Calling
// this with no constraint does no harm.
void PhysicsWorld::Impl::destroyConstraint(JointSlot& s) {
  if (s.constraint) dynamics.removeConstraint(s.constraint.get());
  s.constraint.reset();
  s.own = nullptr;
  s.connected = nullptr;
}

// A Bullet constraint refers to both its bodies, so this has to run before the body's Bullet
// object is destroyed. The slots stay registered, and a later sync builds the joint again if it
// can.
void PhysicsWorld::Impl::releaseJointsOf(const BodySlot& b) {
  for (auto& j : joints) {
    if (j->constraint && (j->own == &b || j->connected == &b)) destroyConstraint(*j);
  }
}

}  // namespace engine
