/*
 * Keeps named parameter values, moves parts of the object's hierarchy from them, and then bends
 * limbs and a head towards goals on top. Each frame advance() must come first: it takes off the
 * last bends and runs the motions. runIkPass() then lets components set goals, solves the limbs
 * and the look-at, and records the result. The two share bent_, which holds each bent bone's
 * rotation before and after, so motions continue from their own pose and not from the bent one.
 * Misuse is logged and otherwise ignored.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/TwoBoneIk.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::string_view kindName(AnimParameter::Kind kind) {
  switch (kind) {
    case AnimParameter::Kind::Bool: return "bool";
    case AnimParameter::Kind::Float: return "float";
    case AnimParameter::Kind::Int: return "int";
    case AnimParameter::Kind::Trigger: return "trigger";
  }
  return "unknown";
}

// The goal's number indexes goals_, so a value cast from an out-of-range integer has to be stopped
// here.
bool validGoal(AvatarGoal goal) {
  const int g = static_cast<int>(goal);
  return g >= 0 && g < kAvatarGoalCount;
}

// ikGoal() returns a reference, so an invalid goal needs an object that outlives the call.
const IkGoal kNoGoal{};

}  // namespace

// Values are created from the declarations at first lookup. After that the stored value wins, so
// changing a declaration's defaultValue has no effect, and of two declarations with one name the
// first counts.
Animator::Value* Animator::find(std::string_view name) const {
  for (Value& v : values_) {
    if (v.name == name) return &v;
  }
  // Declarations may be added after creation (scene loading, tests); pick them up on first use.
  for (const AnimParameter& p : parameters) {
    if (p.name != name) continue;
    double start = p.defaultValue;
    // Brings the default into the form the setters store: 0.5 starts a bool as 1, and 2.6 starts
    // an int as 3.
    if (p.kind == AnimParameter::Kind::Bool || p.kind == AnimParameter::Kind::Trigger) start = start != 0 ? 1 : 0;
    if (p.kind == AnimParameter::Kind::Int) start = roundToInt(p.defaultValue);
    values_.push_back({p.name, p.kind, start});
    return &values_.back();
  }
  return nullptr;
}

// The key is the name alone, so a second, different problem with the same name is not logged.
void Animator::warnOnce(std::string_view name, const std::string& text) const {
  if (warned_.contains(name)) return;
  warned_.emplace(name);
  logWarning("Animator on '{}': {}", object().path(), text);
}

// Finds a value and insists on its kind; null means the caller does nothing or returns its zero
// value. The one exception lets getBool() read a trigger, while setBool() on a trigger is still
// refused.
Animator::Value* Animator::slot(std::string_view name, AnimParameter::Kind kind, bool triggerReadsAsBool) const {
  Value* v = find(name);
  if (!v) {
    warnOnce(name, fmt::format("no parameter named '{}'", name));
    return nullptr;
  }
  const bool boolRead = triggerReadsAsBool && kind == AnimParameter::Kind::Bool && v->kind == AnimParameter::Kind::Trigger;
  if (v->kind != kind && !boolRead) {
    warnOnce(name, fmt::format("'{}' is a {} parameter, not a {}", name, kindName(v->kind), kindName(kind)));
    return nullptr;
  }
  return v;
}

bool Animator::hasParameter(std::string_view name) const { return find(name) != nullptr; }

void Animator::setBool(std::string_view name, bool value) {
  if (Value* v = slot(name, AnimParameter::Kind::Bool)) v->value = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
  const Value* v = slot(name, AnimParameter::Kind::Bool, true);
  return v && v->value != 0;
}

void Animator::setFloat(std::string_view name, float value) {
  // The old value stays. A NaN stored here would go through a Spin's multiplication into the
  // part's rotation.
  if (!std::isfinite(value)) {
    warnOnce(name, fmt::format("'{}' cannot take the value {}", name, value));
    return;
  }
  if (Value* v = slot(name, AnimParameter::Kind::Float)) v->value = value;
}

float Animator::getFloat(std::string_view name) const {
  const Value* v = slot(name, AnimParameter::Kind::Float);
  return v ? static_cast<float>(v->value) : 0.f;
}

void Animator::setInt(std::string_view name, int value) {
  if (Value* v = slot(name, AnimParameter::Kind::Int)) v->value = value;
}

int Animator::getInt(std::string_view name) const {
  const Value* v = slot(name, AnimParameter::Kind::Int);
  return v ? static_cast<int>(v->value) : 0;
}

void Animator::setTrigger(std::string_view name) {
  if (Value* v = slot(name, AnimParameter::Kind::Trigger)) v->value = 1;
}

void Animator::resetTrigger(std::string_view name) {
  if (Value* v = slot(name, AnimParameter::Kind::Trigger)) v->value = 0;
}

void Animator::setIKPosition(AvatarGoal goal, const glm::vec3& position) {
  if (!validGoal(goal)) {
    logWarning("Animator on '{}': no IK goal {}", object().path(), static_cast<int>(goal));
    return;
  }
  goals_[static_cast<int>(goal)].position = position;
}

void Animator::setIKRotation(AvatarGoal goal, const glm::quat& rotation) {
  if (!validGoal(goal)) {
    logWarning("Animator on '{}': no IK goal {}", object().path(), static_cast<int>(goal));
    return;
  }
  goals_[static_cast<int>(goal)].rotation = glm::normalize(rotation);
}

void Animator::setIKPositionWeight(AvatarGoal goal, float weight) {
  if (!validGoal(goal)) {
    logWarning("Animator on '{}': no IK goal {}", object().path(), static_cast<int>(goal));
    return;
  }
  // A weight that is not finite becomes 0, which switches this part of the goal off.
  goals_[static_cast<int>(goal)].positionWeight = std::isfinite(weight) ? clamp01(weight) : 0.f;
}

void Animator::setIKRotationWeight(AvatarGoal goal, float weight) {
  if (!validGoal(goal)) {
    logWarning("Animator on '{}': no IK goal {}", object().path(), static_cast<int>(goal));
    return;
  }
  goals_[static_cast<int>(goal)].rotationWeight = std::isfinite(weight) ? clamp01(weight) : 0.f;
}

const IkGoal& Animator::ikGoal(AvatarGoal goal) const {
  return validGoal(goal) ? goals_[static_cast<int>(goal)] : kNoGoal;
}

void Animator::setLookAtWeight(float weight) { lookAtWeight_ = std::isfinite(weight) ? clamp01(weight) : 0.f; }

bool Animator::isPlaying(std::size_t index) const {
  return index < motionStates_.size() && motionStates_[index].playing;
}

// A disabled Animator gets no further advance() call, so the bends must come off now or they would
// stay on the bones.
void Animator::onDisable() { restoreBentBones(); }

Transform* Animator::part(const std::string& path) const {
  return path.empty() ? &transform() : transform().find(path);
}

void Animator::advance(float deltaTime) {
  restoreBentBones();
  // Progress is matched to motions by index, so reordering the motions hands one motion's state to
  // another.
  motionStates_.resize(motions.size());
  for (std::size_t i = 0; i < motions.size(); ++i) advanceMotion(motions[i], motionStates_[i], deltaTime);
}

void Animator::advanceMotion(const AnimMotion& motion, MotionState& state, float deltaTime) {
  const auto warn = [&](const std::string& text) {
    if (state.warned) return;
    state.warned = true;
    logWarning("Animator on '{}': motion of part '{}': {}", object().path(), motion.part, text);
  };

  // The path is looked up only while no part is held or after motion.part changes. A failed lookup
  // is therefore retried on each call, though the warning comes once.
  if (!state.part || state.resolvedPath != motion.part) {
    state.resolvedPath = motion.part;
    Transform* t = part(motion.part);
    state.part = t ? &t->object() : nullptr;
    if (!t) return warn("no such part");
  }
  Transform& t = state.part->transform();

  Value* input = nullptr;
  if (!motion.parameter.empty()) {
    input = find(motion.parameter);
    if (!input) return warn(fmt::format("no parameter named '{}'", motion.parameter));
  }
  if (!std::isfinite(motion.speed)) return warn("its speed is not a number");

  if (motion.kind == AnimMotion::Kind::Spin) {
    const double factor = input ? input->value : 1.0;
    // At speed 90, factor 1 and a step of 0.02 s this is 1.8 degrees. A negative factor turns the
    // part the other way.
    const float degrees = static_cast<float>(motion.speed * factor * deltaTime);
    if (degrees != 0.f && glm::length(motion.axis) > 0.f) {
      t.setLocalRotation(glm::normalize(t.localRotation() * angleAxis(degrees, motion.axis)));
    }
    return;
  }

  const std::size_t count = motion.poses.size();
  const bool rotation = motion.channel == AnimMotion::Channel::Rotation;
  const auto distanceTo = [&](const glm::vec3& pose) {
    return rotation ? angle(t.localRotation(), eulerToQuat(pose)) : glm::length(t.localPosition() - pose);
  };
  const auto stepTowards = [&](const glm::vec3& pose, float maxStep) {
    if (rotation) t.setLocalRotation(rotateTowards(t.localRotation(), eulerToQuat(pose), maxStep));
    else t.setLocalPosition(moveTowards(t.localPosition(), pose, maxStep));
  };
  const auto snapTo = [&](const glm::vec3& pose) {
    if (rotation) t.setLocalRotation(eulerToQuat(pose));
    else t.setLocalPosition(pose);
  };
  // The distance or angle this call may cover. The sign of speed is dropped, because the poses
  // give the direction.
  float budget = std::fabs(motion.speed) * deltaTime;

  if (motion.kind == AnimMotion::Kind::Pose) {
    if (count == 0) return warn("it has no poses");
    long index = 0;
    if (input) {
      switch (input->kind) {
        case AnimParameter::Kind::Bool:
        case AnimParameter::Kind::Trigger: index = input->value != 0 ? 1 : 0; break;
        case AnimParameter::Kind::Int: index = static_cast<long>(input->value); break;
        // Clamping before rounding keeps the result within a 32-bit long; 1.6 picks pose 2.
        case AnimParameter::Kind::Float: index = std::lround(std::clamp(input->value, -1e9, 1e9)); break;
      }
    }
    // With three poses, 5 becomes 2 and -1 becomes 0. The empty list was turned away above, so the
    // upper bound is at least 0.
    index = std::clamp<long>(index, 0, static_cast<long>(count) - 1);
    stepTowards(motion.poses[index], budget);
    return;
  }

  if (count < 2) return warn("a one-shot needs a rest pose and at least one more");
  if (!state.playing) {
    // The input is read only at rest, so clearing a bool during play does not cut the motion
    // short, and one still true at the end starts it again on the next call.
    if (!input || input->value == 0) return;
    if (input->kind == AnimParameter::Kind::Trigger) input->value = 0;
    state.playing = true;
    state.stage = 1;
  }
  // Carry what is left of the frame's travel into the next leg, so timing does not depend on
  // where the frames fall.
  while (state.playing) {
    // With positions 0, 1 and 3 on one axis and a budget of 1.5, the part reaches 1, has 0.5 left
    // and stops at 1.5 on its way to 3. Arriving at stage 0 ends the loop, so poses that coincide
    // cannot keep it running.
    const glm::vec3& pose = motion.poses[state.stage];
    const float remaining = distanceTo(pose);
    if (remaining > budget) {
      stepTowards(pose, budget);
      break;
    }
    snapTo(pose);
    budget -= remaining;
    if (state.stage == 0) {
      state.playing = false;
    } else {
      state.stage = (state.stage + 1) % count;
    }
  }
}

// The callbacks run first because they are where components set this frame's goals and weights.
void Animator::runIkPass() {
  world().forEachLive(object().components(), [](Component& c) {
    if ((c.stages() & kIkStage) && c.isActiveAndEnabled() && c.started()) c.onIK(0);
  });
  // A callback may have disabled this Animator, and onDisable() has then already restored the
  // bones; bending them again would leave them bent.
  if (!isActiveAndEnabled()) return;

  limbWarned_.resize(limbs.size(), false);
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    bool warned = limbWarned_[i];
    applyLimb(limbs[i], warned);
    limbWarned_[i] = warned;
  }
  applyLookAt();
  // Recorded only after all limbs and the look-at, since a shared bone may be turned more than
  // once.
  for (BentBone& b : bent_) {
    if (b.bone) b.after = b.bone->transform().localRotation();
  }
}

void Animator::applyLimb(const IkLimb& limb, bool& warned) {
  const auto warn = [&](const std::string& text) {
    if (warned) return;
    warned = true;
    logWarning("Animator on '{}': IK limb '{}': {}", object().path(), limb.end, text);
  };
  if (!validGoal(limb.goal)) return warn(fmt::format("no IK goal {}", static_cast<int>(limb.goal)));
  const IkGoal& goal = goals_[static_cast<int>(limb.goal)];
  // Comes before the bone lookup, so a limb without weight costs little and does not warn about
  // missing bones.
  if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) return;

  Transform* root = part(limb.root);
  Transform* middle = part(limb.middle);
  Transform* end = part(limb.end);
  if (!root || !middle || !end) return warn("a bone is missing (root, middle and end must name parts)");
  if (!end->isChildOf(*middle) || !middle->isChildOf(*root)) {
    return warn("the end must sit below the middle bone, and the middle below the root");
  }

  remember(*root);
  remember(*middle);
  remember(*end);
  if (goal.positionWeight > 0) {
    // Weight shortens the reach instead of blending rotations: with the end at 0, the goal at 4
    // and weight 0.25, the limb is solved for 1.
    const glm::vec3 target = lerp(end->position(), goal.position, goal.positionWeight);
    const glm::vec3 hint = transform().transformDirection(limb.bendHint);
    if (!solveTwoBoneIk(*root, *middle, *end, target, hint)) warn("a bone has no length, or the goal sits on the root");
  }
  // Has to follow the solve, which turns the bones above the end and so changes its world
  // rotation.
  if (goal.rotationWeight > 0) end->setRotation(slerp(end->rotation(), goal.rotation, goal.rotationWeight));
}

void Animator::applyLookAt() {
  if (lookAtBone.empty() || lookAtWeight_ <= 0) return;
  Transform* head = part(lookAtBone);
  if (!head) {
    if (!lookAtWarned_) logWarning("Animator on '{}': no look-at bone '{}'", object().path(), lookAtBone);
    lookAtWarned_ = true;
    return;
  }
  const glm::vec3 toTarget = lookAtPosition_ - head->position();
  // Too short to give a direction to look in.
  if (glm::length(toTarget) < 1e-5f) return;
  remember(*head);
  head->setRotation(slerp(head->rotation(), lookRotation(toTarget, kUp), lookAtWeight_));
}

void Animator::remember(Transform& bone) {
  // A bone shared by two limbs (or a limb and the head) keeps the pose from before the first bend.
  for (const BentBone& b : bent_) {
    if (b.bone.get() == &bone.object()) return;
  }
  // The second rotation is a placeholder until runIkPass() records the final one.
  bent_.push_back({&bone.object(), bone.localRotation(), bone.localRotation()});
}

void Animator::restoreBentBones() {
  for (const BentBone& b : bent_) {
    // Restores only a bone still exactly as the IK pass left it; a rotation set by other code
    // since then is kept.
    if (b.bone && b.bone->transform().localRotation() == b.after) b.bone->transform().setLocalRotation(b.before);
  }
  bent_.clear();
}

}  // namespace engine
