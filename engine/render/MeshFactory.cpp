#include "engine/render/MeshFactory.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Collects vertices and triangles; `quad` and `triangle` take corners in the order that makes
// them front-facing (clockwise seen from the front).
struct Builder {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;

  std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  Mesh build(const char* name) {
    Mesh m;
    m.name = name;
    m.setPositions(std::move(positions));
    m.setNormals(std::move(normals));
    m.setUvs(std::move(uvs));
    m.setIndices(std::move(indices));
    return m;
  }
};

glm::vec3 around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

// A ring of points around Y at height y; walking the ring with rising angle goes from +X towards
// +Z, which seen from above (+Y) in this left-handed frame is counter-clockwise.
void cap(Builder& b, float radius, float y, int segments, bool top) {
  glm::vec3 n(0, top ? 1.0f : -1.0f, 0);
  std::uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
  for (int i = 0; i < segments; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    glm::vec3 d = around(a);
    b.vertex(d * radius + glm::vec3(0, y, 0), n, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.z});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t p = first + static_cast<std::uint32_t>(i);
    std::uint32_t q = first + static_cast<std::uint32_t>((i + 1) % segments);
    if (top) {
      b.triangle(centre, q, p);
    } else {
      b.triangle(centre, p, q);
    }
  }
}

}  // namespace

Mesh MeshFactory::box(const glm::vec3& size) {
  Builder b;
  glm::vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes, right and up as a viewer facing the face sees them
  // (right = cross(up, -normal) in this left-handed frame); bottom-left, top-left, top-right,
  // bottom-right then runs clockwise from the front.
  struct Face {
    glm::vec3 normal, right, up;
  };
  const Face faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front, seen by a camera looking along +Z
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
  };
  for (const Face& f : faces) {
    glm::vec3 c = f.normal * h;
    glm::vec3 r = f.right * h;
    glm::vec3 u = f.up * h;
    // v = 0 is the top of a texture (its first row).
    std::uint32_t bl = b.vertex(c - r - u, f.normal, {0, 1});
    std::uint32_t tl = b.vertex(c - r + u, f.normal, {0, 0});
    std::uint32_t tr = b.vertex(c + r + u, f.normal, {1, 0});
    std::uint32_t br = b.vertex(c + r - u, f.normal, {1, 1});
    b.quad(bl, tl, tr, br);
  }
  return b.build("box");
}

Mesh MeshFactory::cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  float h = height * 0.5f;
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    glm::vec3 d = around(glm::two_pi<float>() * t);
    b.vertex(d * radius + glm::vec3(0, -h, 0), d, {t, 1});
    b.vertex(d * radius + glm::vec3(0, h, 0), d, {t, 0});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t bottom = static_cast<std::uint32_t>(2 * i);
    // From outside, rising angle runs from left to right.
    b.quad(bottom, bottom + 1, bottom + 3, bottom + 2);
  }
  cap(b, radius, h, segments, true);
  cap(b, radius, -h, segments, false);
  return b.build("cylinder");
}

Mesh MeshFactory::plane(float width, float depth, int cellsX, int cellsZ) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  Builder b;
  const glm::vec3 up(0, 1, 0);
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      glm::vec2 uv(static_cast<float>(x) / static_cast<float>(cellsX), static_cast<float>(z) / static_cast<float>(cellsZ));
      b.vertex({(uv.x - 0.5f) * width, 0, (uv.y - 0.5f) * depth}, up, uv);
    }
  }
  auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cellsX + 1) + x); };
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      // Seen from above with +Z pointing up the screen, (x,z) -> (x,z+1) -> (x+1,z+1) is clockwise.
      b.quad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
    }
  }
  return b.build("plane");
}

Mesh MeshFactory::sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float polar = glm::pi<float>() * v;
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 d = around(glm::two_pi<float>() * u) * std::sin(polar);
      d.y = std::cos(polar);
      b.vertex(d * radius, d, {u, v});
    }
  }
  auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // Rows run downwards, columns rightwards as seen from outside.
      std::uint32_t tl = at(r, s), tr = at(r, s + 1), bl = at(r + 1, s), br = at(r + 1, s + 1);
      if (r == 0) {
        b.triangle(bl, tr, br);  // the top row's upper corners coincide at the pole
      } else if (r == rings - 1) {
        b.triangle(bl, tl, tr);  // and the bottom row's lower ones
      } else {
        b.quad(bl, tl, tr, br);
      }
    }
  }
  return b.build("sphere");
}

Mesh MeshFactory::cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  float h = height * 0.5f;
  // The side normal tilts up by the slope; its horizontal part points along the ring direction.
  float slope = std::atan2(radius, height);
  auto sideNormal = [&](float angle) { return glm::normalize(around(angle) * std::cos(slope) + glm::vec3(0, std::sin(slope), 0)); };
  std::uint32_t ring = 0;
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float a = glm::two_pi<float>() * t;
    std::uint32_t v = b.vertex(around(a) * radius + glm::vec3(0, -h, 0), sideNormal(a), {t, 1});
    if (i == 0) ring = v;
  }
  for (int i = 0; i < segments; ++i) {
    // One apex vertex per segment, facing the segment's middle, so shading stays smooth.
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    std::uint32_t apex = b.vertex({0, h, 0}, sideNormal(glm::two_pi<float>() * t), {t, 0});
    b.triangle(ring + static_cast<std::uint32_t>(i), apex, ring + static_cast<std::uint32_t>(i) + 1);
  }
  cap(b, radius, -h, segments, false);
  return b.build("cone");
}

}  // namespace engine
