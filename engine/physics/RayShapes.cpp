/*
 * Works out in closed form where a ray, or a sphere swept along a segment, first enters a box,
 * sphere, capsule or cylinder centred on its own origin. sweepPrimitive picks the formula from the
 * Bullet shape type; a positive radius grows the shape, so the moving sphere can be treated as a
 * point. Compound surfaces are split into faces, tubes and spheres, and earlier() keeps the first
 * hit among them. Hits carry a fraction of the unnormalized from-to vector and an outward normal,
 * both in the shape's space. A start inside the shape gives no hit.
 */
#include "engine/physics/RayShapes.h"

#include "engine/physics/PhysicsDetail.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

using Hit = std::optional<LocalRayHit>;

// An empty hit loses to a real one, and a tie keeps a, so calls can be chained from an empty
// start.
Hit earlier(const Hit& a, const Hit& b) {
  if (!a) return b;
  if (!b) return a;
  return a->fraction <= b->fraction ? a : b;
}

// Clips the ray against the three pairs of faces: it is inside the box between the latest entry
// and the earliest exit. With half 1, from (-3,0,0) and d (4,0,0), x gives t0 = 0.5 and t1 = 1, so
// the hit is at 0.5 with normal (-1,0,0).
Hit box(const glm::vec3& half, const glm::vec3& from, const glm::vec3& d) {
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
    // them, otherwise they set no limit. Skipping also avoids dividing by zero.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(from[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i];
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t1);
  }
  // The axis stays -1 when d is zero on all three axes, and must not index n below. A negative
  // enter means a start inside the box or a box behind the ray.
  if (axis < 0 || enter > leave || enter < 0 || enter > 1) return std::nullopt;
  glm::vec3 n(0);
  n[axis] = side;
  return LocalRayHit{enter, n};
}

// The first t in [0, 1] where |p + t d - c| = r, entering from outside.
Hit sphere(const glm::vec3& c, float r, const glm::vec3& from, const glm::vec3& d) {
  const glm::vec3 m = from - c;
  const float a = glm::dot(d, d), b = glm::dot(m, d), k = glm::dot(m, m) - r * r;
  // A start inside is rejected here, so the smaller root below is the entry point.
  if (k < 0 || a <= 0) return std::nullopt;
  const float disc = b * b - a * k;
  if (disc < 0) return std::nullopt;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return std::nullopt;
  return LocalRayHit{t, glm::normalize(m + t * d)};
}

// The side of a cylinder of radius r about `axis`, between -half and +half along it.
Hit tube(int axis, float r, float half, const glm::vec3& from, const glm::vec3& d) {
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  const float a = d[u] * d[u] + d[v] * d[v];
  const float b = from[u] * d[u] + from[v] * d[v];
  const float k = from[u] * from[u] + from[v] * from[v] - r * r;
  if (a <= 1e-12f || k < 0) return std::nullopt;
  const float disc = b * b - a * k;
  if (disc < 0) return std::nullopt;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return std::nullopt;
  const glm::vec3 p = from + t * d;
  // Beyond the ends the infinite cylinder is not part of the shape; caps or end spheres cover that
  // region.
  if (std::abs(p[axis]) > half) return std::nullopt;
  glm::vec3 n(0);
  n[u] = p[u];
  n[v] = p[v];
  return LocalRayHit{t, glm::normalize(n)};
}

Hit caps(int axis, float r, float half, const glm::vec3& from, const glm::vec3& d) {
  // From between the two end planes, a cap can't be entered from outside.
  if (std::abs(d[axis]) < 1e-12f || std::abs(from[axis]) <= half) return std::nullopt;
  const float side = from[axis] > 0 ? 1.f : -1.f;
  const float t = (side * half - from[axis]) / d[axis];
  if (t < 0 || t > 1) return std::nullopt;
  const glm::vec3 p = from + t * d;
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  if (p[u] * p[u] + p[v] * p[v] > r * r) return std::nullopt;
  glm::vec3 n(0);
  n[axis] = side;
  return LocalRayHit{t, n};
}

// A box grown by r in every direction (rounded edges and corners): its faces, edges and corners.
Hit roundedBox(const glm::vec3& h, float r, const glm::vec3& from, const glm::vec3& d) {
  Hit best;
  for (int i = 0; i < 3; ++i) {
    const int u = (i + 1) % 3, v = (i + 2) % 3;
    for (float side : {-1.f, 1.f}) {
      if (std::abs(d[i]) < 1e-12f) break;
      const float t = (side * (h[i] + r) - from[i]) / d[i];
      if (t < 0 || t > 1 || side * d[i] > 0) continue;
      const glm::vec3 p = from + t * d;
      // Beyond the flat part of the face the surface is rounded, and the edges and corners answer
      // instead.
      if (std::abs(p[u]) > h[u] || std::abs(p[v]) > h[v]) continue;
      glm::vec3 n(0);
      n[i] = side;
      best = earlier(best, LocalRayHit{t, n});
    }
    // The four edges along axis i are tubes of radius r.
    for (float su : {-1.f, 1.f}) {
      for (float sv : {-1.f, 1.f}) {
        glm::vec3 c(0);
        c[u] = su * h[u];
        c[v] = sv * h[v];
        best = earlier(best, tube(i, r, h[i], from - c, d));
      }
    }
  }
  // The bits of k choose the corner's signs: k = 5 gives (+x, -y, +z).
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 c(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
    best = earlier(best, sphere(c, r, from, d));
  }
  return best;
}

// The squared distance from p to the box, for telling a sweep that starts touching.
float outsideBox(const glm::vec3& h, const glm::vec3& p) {
  const glm::vec3 q = glm::max(glm::abs(p) - h, glm::vec3(0));
  return glm::dot(q, q);
}

bool inside(const glm::vec3& p, int axis, float r, float half) {
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  return std::abs(p[axis]) <= half && p[u] * p[u] + p[v] * p[v] <= r * r;
}

}  // namespace

std::optional<LocalRayHit> sweepPrimitive(const btCollisionShape& shape, const glm::vec3& from, const glm::vec3& to,
                                          float radius, bool& exact) {
  exact = true;
  const glm::vec3 d = to - from;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const glm::vec3 h = toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
      if (radius <= 0) return box(h, from, d);
      if (outsideBox(h, from) < radius * radius) return std::nullopt;
      return roundedBox(h, radius, from, d);
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return sphere(glm::vec3(0), static_cast<const btSphereShape&>(shape).getRadius() + radius, from, d);
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      const int axis = c.getUpAxis();
      const float r = c.getRadius() + radius, half = c.getHalfHeight();
      glm::vec3 end(0);
      end[axis] = half;
      // Tested against the whole capsule first, because a ray starting inside one piece could
      // otherwise report entering another.
      if (inside(from, axis, r, half) || glm::length(from - end) < r || glm::length(from + end) < r) return std::nullopt;
      return earlier(tube(axis, r, half, from, d), earlier(sphere(end, r, from, d), sphere(-end, r, from, d)));
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
      // A swept sphere around a cylinder has a rounded rim, which needs a quartic; sweeps are
      // left to Bullet.
      if (radius > 0) break;
      const auto& c = static_cast<const btCylinderShape&>(shape);
      const int axis = c.getUpAxis();
      const glm::vec3 ext = toGlm(c.getHalfExtentsWithMargin());
      const float r = ext[(axis + 1) % 3], half = ext[axis];
      if (inside(from, axis, r, half)) return std::nullopt;
      return earlier(tube(axis, r, half, from, d), caps(axis, r, half, from, d));
    }
    default:
      break;
  }
  // Tells the caller that the empty result is no answer, unlike an empty result with exact true,
  // which is a definite miss.
  exact = false;
  return std::nullopt;
}

}  // namespace engine::detail
