#pragma once
// Math with the exact semantics the game's formulas are written against. Angles are in degrees.
// Rotations follow the world convention: Y up, +Z forward, +X right; Euler angles apply roll (Z),
// then pitch (X), then yaw (Y); positive yaw turns clockwise seen from above.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kForward{0, 0, 1};
inline constexpr glm::vec3 kRight{1, 0, 0};

float clamp(float value, float low, float high);
float clamp01(float value);
int clamp(int value, int low, int high);

/// Lerp with t clamped to [0, 1].
float lerp(float a, float b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 lerp(const glm::vec4& a, const glm::vec4& b, float t);
float lerpUnclamped(float a, float b, float t);
/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);
/// Lerp between two angles along the shorter arc, t clamped.
float lerpAngle(float a, float b, float t);
/// The signed shortest difference from `current` to `target`, in (-180, 180].
float deltaAngle(float current, float target);

/// Steps towards the target by at most maxDelta, never past it.
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);

/// Rounds halves to the even neighbour (2.5 → 2, 3.5 → 4), in double and in single precision.
double roundHalfEven(double value);
float roundHalfEven(float value);
int roundToInt(float value);

/// The remainder with the sign of the dividend (-7 rem 3 is -1), as the formulas expect.
float remainder(float dividend, float divisor);
/// Wraps into [0, length).
float repeat(float value, float length);

/// The unsigned angle between two directions, in [0, 180]; 0 when either is zero.
float angle(const glm::vec3& from, const glm::vec3& to);
/// The signed angle from one direction to another about an axis.
float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
/// The angle of the rotation that takes a to b, in [0, 180].
float angle(const glm::quat& a, const glm::quat& b);

glm::quat eulerToQuat(const glm::vec3& eulerDegrees);
/// Euler angles in degrees, each in [0, 360).
glm::vec3 quatToEuler(const glm::quat& q);
glm::quat angleAxis(float degrees, const glm::vec3& axis);
/// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
/// Spherical interpolation with t clamped.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
/// Turns towards the target by at most maxDegrees.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

/// True when no component is infinite or NaN.
bool finite(const glm::vec3& v);
/// Unit vector or zero when the input is (nearly) zero.
glm::vec3 normalizeSafe(const glm::vec3& v);
glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& normal);

/// Critically damped approach of a spring towards a target; velocity carries between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 1e30f);

glm::mat4 compose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

}  // namespace engine
