/*
 * Keeps skid-mark points in a ring and turns each linked pair into a quad. Adding a point
 * validates it, fits the ring to the capacity, links it to its predecessor and raises the
 * revision. The mesh cache and the renderer hand-over each remember the revision they last used,
 * so an unchanged ring costs a comparison per frame. Links pair a slot with a serial number,
 * because a slot alone may have been reused since.
 */
#include "packages/skidmarks/SkidMarks.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace skidmarks {

using engine::finite;

namespace {

// Any unit vector across the normal; the next point of the strip sets the real one.
glm::vec3 anySide(const glm::vec3& normal) {
  // The cross product vanishes when the normal is parallel to kForward, and normalizing it would
  // then divide by zero; kRight cannot be parallel at the same time.
  glm::vec3 side = glm::cross(normal, engine::kForward);
  if (glm::length(side) < 1e-3f) side = glm::cross(normal, engine::kRight);
  return glm::normalize(side);
}

}  // namespace

// Resizing drops all points, since slot numbers and links mean nothing in a ring of another size.
// The revision is left alone here: addSkidMark, the caller, raises it on every path after this
// call.
void SkidMarks::fitCapacity() {
  int wanted = capacity;
  if (wanted < 1 || wanted > kMaxCapacity) {
    wanted = std::clamp(wanted, 1, kMaxCapacity);
    engine::logWarning("SkidMarks on '{}': capacity {} is out of range; using {}", object().path(), capacity, wanted);
    capacity = wanted;
  }
  if (static_cast<int>(marks_.size()) == wanted) return;
  marks_.assign(static_cast<std::size_t>(wanted), Mark{});
  next_ = 0;
  count_ = 0;
}

int SkidMarks::addSkidMark(const glm::vec3& position, const glm::vec3& normal, float intensity, int previousIndex) {
  if (!finite(position) || !finite(normal) || !std::isfinite(intensity) || glm::length(normal) < 1e-6f) {
    if (!warnedBadPoint_) {
      engine::logWarning("SkidMarks on '{}': ignoring a point with a position, normal or intensity that is not usable",
                         object().path());
    }
    warnedBadPoint_ = true;
    return -1;
  }
  if (intensity <= 0) return -1;
  // Comes after the rejections above, so an unusable or invisible point never clears the ring.
  fitCapacity();

  const int size = static_cast<int>(marks_.size());
  const int slot = next_;
  if (previousIndex < -1 || previousIndex >= size) {
    if (!warnedBadIndex_) {
      engine::logWarning("SkidMarks on '{}': no point {} (indices run from 0 to {}); starting a new strip",
                         object().path(), previousIndex, size - 1);
    }
    warnedBadIndex_ = true;
    previousIndex = -1;
  }
  // The slot about to be overwritten cannot be this point's predecessor any more.
  Mark* previous = previousIndex >= 0 && previousIndex != slot && marks_[previousIndex].serial != 0
                       ? &marks_[previousIndex]
                       : nullptr;

  Mark m;
  m.position = position;
  m.normal = glm::normalize(normal);
  m.intensity = std::min(intensity, 1.f);
  // Serials start at 1, leaving 0 for empty slots, and carry on through clear() and a resize, so a
  // number is not handed out twice.
  m.serial = ++serial_;
  m.side = anySide(m.normal);
  if (previous) {
    m.previous = previousIndex;
    m.previousSerial = previous->serial;
    // Only movement within the ground plane gives a direction. With normal (0, 1, 0) and along (0,
    // 0, 2), the cross product is (2, 0, 0), so the side becomes (1, 0, 0).
    const glm::vec3 along = engine::projectOnPlane(position - previous->position, m.normal);
    if (glm::length(along) > 1e-5f) {
      m.side = glm::normalize(glm::cross(m.normal, along));
    } else if (glm::length(engine::projectOnPlane(previous->side, m.normal)) > 1e-3f) {
      // The point barely moved, so it keeps its predecessor's edge, flattened onto the new normal.
      // If that is also too short, the arbitrary side from anySide stays.
      m.side = glm::normalize(engine::projectOnPlane(previous->side, m.normal));
    }
    // A strip's first point had no direction to square its edge with; it takes its successor's.
    if (!previousOf(*previous)) previous->side = m.side;
  }

  // Overwriting a used slot replaces one point with another, so the count grows only while slots
  // are empty.
  if (marks_[slot].serial == 0) ++count_;
  marks_[slot] = m;
  next_ = (slot + 1) % size;
  ++revision_;
  return slot;
}

// The ring keeps its size. An index a caller still holds names an empty slot until that slot is
// refilled, and continuing from it starts a new strip.
void SkidMarks::clear() {
  std::fill(marks_.begin(), marks_.end(), Mark{});
  next_ = 0;
  count_ = 0;
  ++revision_;
}

// Example with capacity 4: the second point sits in slot 1 and remembers slot 0 with serial 1. The
// fifth point then takes slot 0 with serial 5, the serials differ, and the second point no longer
// has a predecessor.
const SkidMarks::Mark* SkidMarks::previousOf(const Mark& m) const {
  if (m.previous < 0 || m.previous >= static_cast<int>(marks_.size())) return nullptr;
  const Mark& p = marks_[m.previous];
  return p.serial == m.previousSerial && p.serial != 0 ? &p : nullptr;
}

bool SkidMarks::joined(int index) const {
  if (index < 0 || index >= static_cast<int>(marks_.size())) return false;
  const Mark& m = marks_[index];
  return m.serial != 0 && previousOf(m) != nullptr;
}

int SkidMarks::segmentCount() const {
  return static_cast<int>(std::count_if(marks_.begin(), marks_.end(),
                                        [this](const Mark& m) { return m.serial != 0 && previousOf(m); }));
}

const SkidMarkMesh& SkidMarks::mesh() const {
  // meshRevision_ starts at 0 and revision_ at 1, so the first call builds. Changing width, lift
  // or colour does not raise the revision; it shows after the next change of points.
  if (meshRevision_ != revision_) {
    buildMesh(mesh_);
    meshRevision_ = revision_;
  }
  return mesh_;
}

void SkidMarks::buildMesh(SkidMarkMesh& out) const {
  out.clear();
  const int size = static_cast<int>(marks_.size());
  const int segments = segmentCount();
  out.positions.reserve(segments * 4);
  out.normals.reserve(segments * 4);
  out.uvs.reserve(segments * 4);
  out.colours.reserve(segments * 4);
  out.indices.reserve(segments * 6);
  const float half = std::max(0.f, width) * 0.5f;

  // Oldest first, so strips draw in the order they were laid.
  for (int k = 0; k < size; ++k) {
    // In a full ring next_ is the oldest slot: with size 4 and next_ 1 the order is 1, 2, 3, 0. In
    // a part-filled ring the walk passes the empty slots first.
    const Mark& m = marks_[(next_ + k) % size];
    const Mark* p = m.serial != 0 ? previousOf(m) : nullptr;
    if (!p) continue;
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    // Neighbouring segments do not share vertices, because their common point needs v = 1 in one
    // and v = 0 in the other. Three joined points give two segments: 8 vertices and 12 indices.
    for (const Mark* end : {p, &m}) {
      const glm::vec3 centre = end->position + end->normal * lift;
      out.positions.push_back(centre - end->side * half);
      out.positions.push_back(centre + end->side * half);
      const float v = end == p ? 0.f : 1.f;
      out.uvs.push_back({0, v});
      out.uvs.push_back({1, v});
      for (int i = 0; i < 2; ++i) {
        out.normals.push_back(end->normal);
        out.colours.push_back(glm::vec4(colour, end->intensity));
      }
    }
    // Corners 0, 1 are the earlier point's left and right, 2, 3 the later one's.
    for (std::uint32_t i : {0u, 2u, 1u, 1u, 2u, 3u}) out.indices.push_back(base + i);
  }
}

void SkidMarks::onStart() {
  if (auto* renderer = getComponent<engine::MeshRenderer>()) {
    renderer->worldSpace = true;
    // Marks lie flat on the ground: a shadow of theirs would only cost the shadow pass.
    renderer->castShadows = false;
  }
}

void SkidMarks::onLateUpdate() {
  if (drawnRevision_ == revision_) return;
  auto* renderer = getComponent<engine::MeshRenderer>();
  if (!renderer) {
    if (!warnedNoRenderer_) engine::logWarning("SkidMarks on '{}': no MeshRenderer to draw the marks with", object().path());
    warnedNoRenderer_ = true;
    // drawnRevision_ stays behind here, so a renderer added later still receives the strips.
    return;
  }
  if (!drawn_) {
    drawn_ = std::make_shared<engine::Mesh>();
    drawn_->name = object().path() + " strips";
  }
  fillMesh(*drawn_);
  // The same engine mesh is refilled in place, so it is assigned only the first time or after the
  // renderer was given another one.
  if (renderer->mesh() != drawn_) renderer->setMesh(drawn_);
  drawnRevision_ = revision_;
}

void SkidMarks::describe(engine::Fields& f) {
  f("capacity", capacity);
  f("width", width);
  f("lift", lift);
  f("colour", colour);
}

void SkidMarks::fillMesh(engine::Mesh& out) const {
  const SkidMarkMesh& m = mesh();
  out.setSubMeshCount(1);
  out.setPositions(m.positions);
  out.setNormals(m.normals);
  out.setUvs(m.uvs);
  out.setColours(m.colours);
  out.setIndices(m.indices, 0);
}

}  // namespace skidmarks
