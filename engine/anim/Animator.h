#pragma once
// The animation controller of a scene object: named parameters that game code sets, procedural
// motions of the object's parts that scene content maps those parameters to, and inverse-
// kinematics goals for the limbs of a figure. AnimationSystem drives it once a frame.
//
// Parameters are declared in `parameters`; using a name that is not declared, or as the wrong
// kind, logs a warning once per name and does nothing (reads give false, 0). Triggers stay set
// until a OneShot motion consumes them or resetTrigger clears them.
//
// Goals and the look-at position are world-space values that persist until changed; components
// on the Animator's object set them in their onIK hook. Each frame the bones the previous pass
// bent are first put back as the motions left them, so a weight of 0 returns a limb to that pose
// rather than leaving it where the last goal pulled it. A bone something else has turned since
// the pass is left alone.

#include "engine/anim/AnimMotion.h"
#include "engine/anim/AnimParameter.h"
#include "engine/anim/IkGoal.h"
#include "engine/anim/IkLimb.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
 public:
  // Settings, configured by scene content.
  std::vector<AnimParameter> parameters;
  std::vector<AnimMotion> motions;
  std::vector<IkLimb> limbs;
  /// Path of the bone (a head) turned to face the look-at position with its +Z; empty for none.
  std::string lookAtBone;

  bool hasParameter(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  /// Reads bools, and triggers (true while set).
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInt(std::string_view name, int value);
  int getInt(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  void setIKPosition(AvatarGoal goal, const glm::vec3& position);
  void setIKRotation(AvatarGoal goal, const glm::quat& rotation);
  /// Weights are clamped to [0, 1].
  void setIKPositionWeight(AvatarGoal goal, float weight);
  void setIKRotationWeight(AvatarGoal goal, float weight);
  /// An unknown goal reads as a goal of weight 0.
  const IkGoal& ikGoal(AvatarGoal goal) const;
  void setLookAtPosition(const glm::vec3& position) { lookAtPosition_ = position; }
  void setLookAtWeight(float weight);
  const glm::vec3& lookAtPosition() const { return lookAtPosition_; }
  float lookAtWeight() const { return lookAtWeight_; }

  /// True while OneShot motion `index` is travelling.
  bool isPlaying(std::size_t index) const;

  void describe(Fields& f) override;
  void onDisable() override;

 private:
  friend class AnimationSystem;

  struct Value {
    std::string name;
    AnimParameter::Kind kind;
    double value;
  };
  struct MotionState {
    std::string resolvedPath;
    Ref<Object> part;
    bool warned = false;
    bool playing = false;
    std::size_t stage = 0;
  };
  struct BentBone {
    Ref<Object> bone;
    glm::quat before;
    glm::quat after;
  };

  /// Puts back the bones the last IK pass bent, then moves every motion on by `deltaTime`.
  void advance(float deltaTime);
  /// Asks the object's components for goals, then bends the limbs towards them.
  void runIkPass();

  Value* slot(std::string_view name, AnimParameter::Kind kind, bool triggerReadsAsBool = false) const;
  Value* find(std::string_view name) const;
  void warnOnce(std::string_view name, const std::string& text) const;
  Transform* part(const std::string& path) const;

  void advanceMotion(const AnimMotion& motion, MotionState& state, float deltaTime);
  void applyLimb(const IkLimb& limb, bool& warned);
  void applyLookAt();
  void remember(Transform& bone);
  void restoreBentBones();

  mutable std::vector<Value> values_;
  mutable std::set<std::string, std::less<>> warned_;
  std::vector<MotionState> motionStates_;
  std::vector<bool> limbWarned_;
  bool lookAtWarned_ = false;
  std::array<IkGoal, kAvatarGoalCount> goals_{};
  glm::vec3 lookAtPosition_{0};
  float lookAtWeight_ = 0;
  std::vector<BentBone> bent_;
};

}  // namespace engine
