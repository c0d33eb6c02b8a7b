#pragma once
// One procedural motion of an Animator: which part moves, how, and which parameter drives it.
// Plain data, so scene files configure motions field by field.
//
//   Spin     turns the part about `axis` (in the part's own frame) at `speed` degrees a second,
//            scaled by the parameter: a bool or trigger gives 0 or 1, a float or int its value, no
//            parameter 1. A harvester header turning while "IsStart" holds is a Spin on a bool.
//   Pose     moves the part towards one of `poses` at `speed` (units or degrees a second, never
//            overshooting). The parameter picks the pose: a bool or trigger picks 0 or 1, an int
//            its value, a float the nearest whole number, no parameter pose 0; out of range is
//            clamped. A lift arm down/up is a Pose of two rotations driven by a bool.
//   OneShot  when the parameter fires (a trigger is set, and then consumed; a bool is true), the
//            part travels through poses 1, 2, ... and back to pose 0 at `speed`, then waits for
//            the next firing. A trigger set while it plays is kept and plays it once more.
//
// Pose and OneShot drive one channel of the part: its local position, or its local rotation
// given as Euler angles in degrees. A part that both moves and turns takes two motions.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

class Fields;

struct AnimMotion {
  enum class Kind { Spin, Pose, OneShot };
  enum class Channel { Rotation, Position };

  Kind kind = Kind::Spin;
  /// Path of names below the Animator's object ("Arm/Pipe"); empty for the object itself.
  std::string part;
  /// The driving parameter's name; empty for none.
  std::string parameter;
  Channel channel = Channel::Rotation;
  /// Spin only.
  glm::vec3 axis{0, 1, 0};
  float speed = 90;
  /// Pose and OneShot: local positions, or local Euler angles in degrees.
  std::vector<glm::vec3> poses;

  void describe(Fields& f);
};

}  // namespace engine
