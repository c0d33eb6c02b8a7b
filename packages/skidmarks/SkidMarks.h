#pragma once
// Skid-mark strips: mark points in a fixed-capacity ring, chained into strips by their callers.
//
//   int last = -1;                          // the strip has not started
//   last = marks.addSkidMark(hit.point, hit.normal, 1.f, last);
//
// addSkidMark returns the new point's index (its slot in the ring: 0, 1, ... capacity - 1, then
// 0 again), which the caller passes back with its next point so the two join. It returns -1 when
// it lays no point: an intensity of 0 or less (nothing to draw), or values that are not finite
// numbers (logged). Passing that -1 back starts a new strip, as a lifted wheel should.
//
// When the ring is full the oldest point is overwritten. A segment whose earlier point has been
// overwritten is no longer drawn, even though the slot now holds another point. An index kept
// while `capacity` further points were laid names whatever point holds that slot now; callers
// lay points steadily enough (and capacity is large enough) that this does not arise in play.
//
// Drawing: a MeshRenderer on the same object draws the strips, with its materials (a transparent
// one shows the points' intensity). The strips lie where they were laid, in world coordinates, so
// the renderer is switched to world space at the start and the object may ride on the machine
// that lays them. After all frame updates of a frame in which points changed, the strips are
// handed to it again.

#include "packages/skidmarks/SkidMarkMesh.h"

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
class MeshRenderer;
}

namespace skidmarks {

class SkidMarks : public engine::Component {
 public:
  // Settings. A capacity changed after points were laid takes effect, clearing them, at the next.
  int capacity = 2048;
  float width = 0.4f;
  /// Distance off the ground along the normal, so the strip does not flicker into the surface.
  float lift = 0.02f;
  glm::vec3 colour{0.22f, 0.17f, 0.12f};

  static constexpr int kMaxCapacity = 1 << 20;

  /// Lays a point and returns its index, or -1 when none is laid (see above). `previousIndex` is
  /// the index of the point this one continues from, or -1 to start a new strip.
  int addSkidMark(const glm::vec3& position, const glm::vec3& normal, float intensity, int previousIndex);
  void clear();

  /// Points held now (at most the capacity).
  int markCount() const { return count_; }
  /// Segments the mesh draws.
  int segmentCount() const;
  /// True when the point at `index` joins the point before it in a segment that is drawn.
  bool joined(int index) const;

  /// The strips as triangles; rebuilt only after points change.
  const SkidMarkMesh& mesh() const;
  void buildMesh(SkidMarkMesh& out) const;
  /// Puts the strips into an engine mesh (one sub-mesh) for the renderer; compare revision() to
  /// skip a refill when nothing changed.
  void fillMesh(engine::Mesh& mesh) const;
  /// Counts changes of the points, so a renderer can skip re-uploading unchanged strips.
  std::uint64_t revision() const { return revision_; }

  void onStart() override;
  void onLateUpdate() override;
  void describe(engine::Fields& f) override;

 private:
  struct Mark {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    /// Unit vector to the right of the strip's direction, across the mark.
    glm::vec3 side{1, 0, 0};
    float intensity = 0;
    std::uint64_t serial = 0;  // 0: empty slot
    int previous = -1;
    std::uint64_t previousSerial = 0;
  };

  void fitCapacity();
  /// The point before `m` in its strip, while it still holds the point `m` was laid after.
  const Mark* previousOf(const Mark& m) const;

  std::vector<Mark> marks_;
  int next_ = 0;
  int count_ = 0;
  std::uint64_t serial_ = 0;
  std::uint64_t revision_ = 1;
  bool warnedBadPoint_ = false;
  bool warnedBadIndex_ = false;
  mutable SkidMarkMesh mesh_;
  mutable std::uint64_t meshRevision_ = 0;
  /// What the object's MeshRenderer draws, and the revision last handed to it.
  std::shared_ptr<engine::Mesh> drawn_;
  std::uint64_t drawnRevision_ = 0;
  bool warnedNoRenderer_ = false;
};

}  // namespace skidmarks
