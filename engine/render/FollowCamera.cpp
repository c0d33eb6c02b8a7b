/*
 * Places the camera on its target at start, then eases it after the target in each late update and
 * turns it to look there. Without a target the camera is left alone.
 */
#include "engine/render/FollowCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"

#include <cmath>

namespace engine {

void FollowCamera::describe(Fields& f) {
  f("target", target);
  f("offset", offset);
  f("lookOffset", lookOffset);
  f("smoothing", smoothing);
}

glm::vec3 FollowCamera::wanted() const {
  const Transform& t = target->transform();
  const glm::quat heading = angleAxis(t.eulerAngles().y, kUp);
  return t.position() + heading * offset;
}

void FollowCamera::look() { transform().lookAt(target->transform().position() + lookOffset); }

void FollowCamera::snap() {
  if (!target) return;
  transform().setPosition(wanted());
  look();
}

void FollowCamera::onStart() { snap(); }

void FollowCamera::onLateUpdate() {
  if (!target) return;
  // The share of the gap kept this frame: smoothing 4 over 1/60 s keeps about 0.936. Shares
  // multiply across frames, so the glide does not depend on frame rate; smoothing of 0 or less
  // keeps 1, and the camera only turns.
  const float keep = std::exp(-std::max(0.f, smoothing) * time().deltaTime());
  transform().setPosition(lerp(wanted(), transform().position(), keep));
  look();
}

}  // namespace engine
