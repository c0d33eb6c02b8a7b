#pragma once
// Analytic two-bone inverse kinematics: bends a root-middle-end chain (shoulder, elbow, hand) so
// the end reaches a target, keeping both bone lengths.

#include <glm/vec3.hpp>

namespace engine {

class Transform;

/// Turns `root` and `middle` so `end` (a descendant of `middle`, itself a descendant of `root`)
/// lies at `target`; a target out of reach leaves the chain fully stretched towards it, one too
/// close folds it as far as the bone lengths allow. The middle joint bends towards `bendHint`
/// (world space) when it has a component across the root-target line, else it stays in the
/// plane it is bent in now. Returns false, changing nothing, for a chain with a bone of no
/// length or a target at the root.
bool solveTwoBoneIk(Transform& root, Transform& middle, const Transform& end, const glm::vec3& target,
                    const glm::vec3& bendHint = glm::vec3(0));

}  // namespace engine
