/*
 * Scalar, vector and rotation helpers built on glm. Each result depends on the arguments alone;
 * what must persist, such as the velocity in smoothDamp, is passed in by the caller. The angle
 * functions meet in repeat, which deltaAngle uses to find the short way round before lerpAngle and
 * moveTowardsAngle step along it. Rotations built from an axis go through normalizeSafe, so an
 * axis need not be unit length.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0) r += 360.f;
  // fmod of a tiny negative number can round up to exactly 360.
  return r >= 360.f ? 0.f : r;
}

}  // namespace

// NaN fails both comparisons and is returned unchanged, so clamping does not remove it.
float clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }
float clamp01(float value) { return clamp(value, 0.f, 1.f); }
int clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }
glm::vec4 lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float value) {
  if (a == b) return 0.f;
  return clamp01((value - a) / (b - a));
}

float deltaAngle(float current, float target) {
  // From 10 to 350, repeat gives 340, which becomes -20; from 350 to 10 it gives 20 directly.
  // Exactly 180 stays positive.
  float d = repeat(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  glm::vec3 d = target - current;
  float dist = glm::length(d);
  // The zero test matters when maxDelta is negative: the first test then fails even at the target,
  // and the division below would yield NaN.
  if (dist <= maxDelta || dist == 0.f) return target;
  return current + d / dist * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  // Returning target itself avoids an unwrapped result: from 350 to 10 with a step of 30 gives 10,
  // not 370. A step of 5 gives 355.
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

double roundHalfEven(double value) { return std::nearbyint(value); }
float roundHalfEven(float value) { return std::nearbyintf(value); }
int roundToInt(float value) { return static_cast<int>(roundHalfEven(value)); }

float remainder(float dividend, float divisor) { return std::fmod(dividend, divisor); }

float repeat(float value, float length) {
  // floor rather than truncation carries negatives upward: -30 with length 360 gives -30 + 360 =
  // 330. length must not be zero.
  return clamp(value - std::floor(value / length) * length, 0.f, length);
}

float angle(const glm::vec3& from, const glm::vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  float c = clamp(glm::dot(from, to) / denom, -1.f, 1.f);
  return glm::degrees(std::acos(c));
}

float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  // From +Z to +X about +Y is +90: positive turns follow positive yaw.
  return glm::dot(axis, glm::cross(from, to)) < 0.f ? -angle(from, to) : angle(from, to);
}

float angle(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half the
  // angle, and differences below about 0.16 degrees read as 0, which makes rotateTowards snap to
  // its target.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
  return d > 1.f - kEpsilon ? 0.f : glm::degrees(2.f * std::acos(d));
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), normalizeSafe(axis));
}

glm::quat eulerToQuat(const glm::vec3& e) {
  return angleAxis(e.y, kUp) * angleAxis(e.x, kRight) * angleAxis(e.z, kForward);
}

glm::vec3 quatToEuler(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  glm::vec3 f = q * kForward;
  glm::vec3 r = q * kRight;
  glm::vec3 u = q * kUp;
  float sinPitch = clamp(-f.y, -1.f, 1.f);
  float pitch = glm::degrees(std::asin(sinPitch));
  float yaw, roll;
  if (std::fabs(sinPitch) > 0.99999f) {
    // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
    roll = 0.f;
    yaw = glm::degrees(std::atan2(-r.z, r.x));
  } else {
    yaw = glm::degrees(std::atan2(f.x, f.z));
    // Both terms carry the same factor, the cosine of pitch, which cancels in atan2 but fades to
    // nothing near the poles; that is why the branch above exists.
    roll = glm::degrees(std::atan2(r.y, u.y));
  }
  return {wrap360(pitch), wrap360(yaw), wrap360(roll)};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  glm::vec3 f = normalizeSafe(forward);
  if (f == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: any right will do; pick one that stays continuous near the pole.
    r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  // The columns are where X, Y and Z end up, so they must be orthonormal for quat_cast.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  float a = angle(from, to);
  // Also keeps the division below from dividing by zero.
  if (a == 0.f) return to;
  return glm::slerp(from, to, std::min(1.f, maxDegrees / a));
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 normalizeSafe(const glm::vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec3(0);
}

glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
  float n2 = glm::dot(normal, normal);
  if (n2 < 1e-15f) return v;
  return v - normal * (glm::dot(v, normal) / n2);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x): smoothTime 0.5 and deltaTime 0.25 give x = 1 and e of about 0.368.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = clamp(change, -maxChange, maxChange);
  // Limiting the distance moves the working target closer; the real one is kept in original for
  // the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True once the step reaches or passes the real target from either side; the result then lands
  // on it and the velocity drops to zero.
  if ((original - current > 0.f) == (out > original)) {
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.f;
  }
  return out;
}

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
  glm::vec3 out;
  // Each axis is damped separately, so maxSpeed limits each component, not the vector's length.
  for (int i = 0; i < 3; ++i) out[i] = smoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
  return out;
}

glm::mat4 compose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  // Scaling the columns applies scale before rotation, along the object's own axes.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.f);
  return m;
}

}  // namespace engine
