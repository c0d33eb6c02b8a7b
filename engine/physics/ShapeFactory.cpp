/*
 * Turns a collider's description and world scale into a Bullet shape, with a volume for the solid
 * kinds. Sizes are made positive and kept above a minimum, so bad numbers still give a valid
 * primitive, whereas a faulty mesh is logged and yields a null shape. Mesh shapes point into a
 * MeshData that is returned beside them. meshTextureCoord later reads that same data to turn a hit
 * point into a texture coordinate.
 */
#include "engine/physics/ShapeFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::detail {
namespace {

// Bullet keeps a margin around convex shapes; on thin shapes it must shrink with them.
constexpr float kMargin = 0.04f;
constexpr float kSmallest = 1e-3f;

// Mirrored sizes count as positive and unusable ones become the minimum: -2 gives 2, while 0 and
// NaN give 0.001.
float usable(float v) { return std::isfinite(v) ? std::max(std::abs(v), kSmallest) : kSmallest; }

// The larger of the two scale factors across a round shape's long axis.
float crossScale(const glm::vec3& s, int axis) {
  // The modulo picks the two axes other than the long one: for axis 1 they are 2 and 0.
  float a = std::abs(s[(axis + 1) % 3]), b = std::abs(s[(axis + 2) % 3]);
  return std::max(a, b);
}

BuiltShape buildMesh(const MeshCollider& m, const glm::vec3& scale) {
  const auto& pos = m.positions();
  const auto& idx = m.indices();
  const auto& uvs = m.uvs();
  const std::string path = m.object().path();
  if (pos.empty() || idx.empty()) {
    logWarning("mesh collider on '{}' has no triangles; it collides with nothing", path);
    return {};
  }
  if (idx.size() % 3 != 0) {
    logError("mesh collider on '{}': {} indices are not whole triangles; ignored", path, idx.size());
    return {};
  }
  if (!uvs.empty() && uvs.size() != pos.size()) {
    logWarning("mesh collider on '{}': {} texture coordinates for {} positions; hits report none", path,
               uvs.size(), pos.size());
  }
  auto data = std::make_unique<MeshData>();
  data->vertices.reserve(pos.size() * 3);
  for (const glm::vec3& p : pos) {
    if (!finite(p)) {
      logError("mesh collider on '{}' has a position that is not a number; ignored", path);
      return {};
    }
    // The scale goes into the vertices themselves, so hit points must be in scaled space when
    // meshTextureCoord compares them.
    glm::vec3 s = p * scale;
    data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
  }
  data->indices.reserve(idx.size());
  for (std::uint32_t i : idx) {
    if (i >= pos.size()) {
      logError("mesh collider on '{}': index {} is past the last of {} positions; ignored", path, i, pos.size());
      return {};
    }
    data->indices.push_back(static_cast<int>(i));
  }
  // Bullet keeps these pointers instead of copying the arrays, so both vectors must be complete by
  // now and must not grow afterwards.
  data->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(pos.size()), data->vertices.data(), static_cast<int>(3 * sizeof(float)));
  BuiltShape out;
  out.shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
  // The shape refers to this data for as long as it is used, so the two have to be kept together.
  out.mesh = std::move(data);
  return out;
}

}  // namespace

BuiltShape buildShape(const Collider& collider, const ShapeDesc& desc, const glm::vec3& scale) {
  BuiltShape out;
  const glm::vec3 s = finite(scale) ? scale : glm::vec3(1);
  // Only warns: usable() replaces each bad component below, so a primitive is still built.
  if (!finite(desc.size)) {
    logWarning("collider on '{}' has a size that is not a number; using the smallest size there", collider.object().path());
  }
  const float pi = std::numbers::pi_v<float>;
  int axis = desc.axis;
  if (axis < 0 || axis > 2) {
    logWarning("collider on '{}': direction {} is not 0, 1 or 2; using 1 (Y)", collider.object().path(), axis);
    axis = 1;
  }
  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      glm::vec3 half(usable(desc.size.x * s.x) * 0.5f, usable(desc.size.y * s.y) * 0.5f, usable(desc.size.z * s.z) * 0.5f);
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // A box 0.1 thick has a half extent of 0.05 and so a margin of 0.01; the full margin applies
      // from a thickness of 0.4.
      box->setMargin(std::min(kMargin, 0.2f * std::min({half.x, half.y, half.z})));
      out.volume = 8 * half.x * half.y * half.z;
      out.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest factor wins: radius 0.5 under scale (1, 3, 2)
      // becomes 1.5.
      float r = usable(desc.size.x) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z), kSmallest});
      out.shape = std::make_unique<btSphereShape>(r);
      out.volume = 4.f / 3.f * pi * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      float r = usable(desc.size.x) * std::max(crossScale(s, axis), kSmallest);
      float h = usable(desc.size.y) * std::abs(s[axis]);
      // The height includes both caps, while Bullet wants only the part between their centres:
      // radius 0.5 and height 2 leave 1. A height below the diameter leaves 0, which is a sphere.
      float straight = std::max(0.f, h - 2 * r);
      if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
      else if (axis == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      else out.shape = std::make_unique<btCapsuleShape>(r, straight);
      out.volume = pi * r * r * straight + 4.f / 3.f * pi * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Cylinder: {
      float r = usable(desc.size.x) * std::max(crossScale(s, axis), kSmallest);
      float half = usable(desc.size.y * s[axis]) * 0.5f;
      glm::vec3 ext(r);
      // Bullet takes half extents per axis: the radius across, half the length along.
      ext[axis] = half;
      std::unique_ptr<btCylinderShape> cyl;
      if (axis == 0) cyl = std::make_unique<btCylinderShapeX>(toBt(ext));
      else if (axis == 2) cyl = std::make_unique<btCylinderShapeZ>(toBt(ext));
      else cyl = std::make_unique<btCylinderShape>(toBt(ext));
      cyl->setMargin(std::min(kMargin, 0.2f * std::min(r, half)));
      out.volume = pi * r * r * 2 * half;
      out.shape = std::move(cyl);
      break;
    }
    case ShapeDesc::Kind::Mesh:
      // The cast is unchecked, so only a MeshCollider may describe itself as Kind::Mesh.
      out = buildMesh(static_cast<const MeshCollider&>(collider), s);
      break;
  }
  return out;
}

glm::vec2 meshTextureCoord(const MeshCollider& mesh, const MeshData& data, int triangle, const glm::vec3& point) {
  const auto& uvs = mesh.uvs();
  std::size_t first = static_cast<std::size_t>(triangle) * 3;
  // Vertices take three floats each, so the last test demands exactly one texture coordinate per
  // vertex.
  if (triangle < 0 || first + 2 >= data.indices.size() || uvs.size() * 3 != data.vertices.size()) return glm::vec2(0);
  int i[3] = {data.indices[first], data.indices[first + 1], data.indices[first + 2]};
  auto vertex = [&](int k) {
    return glm::vec3(data.vertices[3 * k], data.vertices[3 * k + 1], data.vertices[3 * k + 2]);
  };
  glm::vec3 a = vertex(i[0]), b = vertex(i[1]), c = vertex(i[2]);
  // Barycentric weights from the sub-triangle areas, projected on the triangle's plane.
  glm::vec3 n = glm::cross(b - a, c - a);
  // This is the squared length of n, which scales the weights to sum to 1. With corners (0,0,0),
  // (1,0,0), (0,1,0) and point (0.25, 0.5, 0), wb is 0.25, wc 0.5 and wa 0.25.
  float area = glm::dot(n, n);
  // A triangle without area has no weights; written this way the test catches NaN as well.
  if (!(area > 0)) return uvs[i[0]];
  float wb = glm::dot(glm::cross(point - a, c - a), n) / area;
  float wc = glm::dot(glm::cross(b - a, point - a), n) / area;
  float wa = 1 - wb - wc;
  return wa * uvs[i[0]] + wb * uvs[i[1]] + wc * uvs[i[2]];
}

}  // namespace engine::detail
