#pragma once
// Keeps a camera behind a moving target: it glides towards a point set in the target's frame,
// turning only with the target's heading (not its pitch or roll, which would make the view
// rock over bumps), and looks at a point just above the target.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace engine {

class Fields;

class FollowCamera : public Component {
 public:
  Ref<Object> target;
  /// Where the camera wants to be, in the target's heading frame: behind (−Z) and above (+Y).
  glm::vec3 offset{0, 4, -9};
  /// The point looked at, above the target's origin.
  glm::vec3 lookOffset{0, 1, 0};
  /// How quickly the camera closes the gap: the share left after one second is e^-smoothing.
  float smoothing = 4;

  void describe(Fields& f) override;
  void onStart() override;
  void onLateUpdate() override;

  /// Jumps to the wanted place at once (a new target, a teleport).
  void snap();

 private:
  glm::vec3 wanted() const;
  void look();
};

}  // namespace engine
