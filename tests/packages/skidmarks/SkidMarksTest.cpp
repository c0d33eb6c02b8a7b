/*
 * Lays points on a SkidMarks component and checks what comes back: the slot index given to a
 * point, which points are joined, and the mesh built from the joins. A caller joins a point by
 * passing the index returned for the one before it, while the component keeps the points in a ring
 * of slots that overwrites the oldest. The later tests follow the same geometry into an engine
 * Mesh and on to the object's MeshRenderer, which is brought up to date as frames run.
 */
#include "packages/skidmarks/SkidMarks.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace skidmarks;
using ::testing::ElementsAre;

namespace {

constexpr glm::vec3 kUp{0, 1, 0};

struct Marks : ::testing::Test {
  engine::World world;
  // Declared after world because its initialiser creates the object there.
  SkidMarks& marks = world.createObject("Harvester").addComponent<SkidMarks>();

  // Lays `count` points one metre apart along +Z from `start`, chained into one strip.
  std::vector<int> strip(glm::vec3 start, int count, int previous = -1) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
      // The returned slot becomes the next call's previous, which is what chains the strip; the
      // default of -1 starts a new one.
      previous = marks.addSkidMark(start + glm::vec3(0, 0, i), kUp, 1.f, previous);
      out.push_back(previous);
    }
    return out;
  }

  // The quads' end points, read back from the mesh as the centres of their edges.
  std::vector<std::pair<glm::vec3, glm::vec3>> segments() {
    const SkidMarkMesh& m = marks.mesh();
    std::vector<std::pair<glm::vec3, glm::vec3>> out;
    // A quad is four vertices, the first two at the earlier point and the last two at the later
    // one. Adding 3 to v, rather than subtracting from the unsigned size, keeps an empty mesh from
    // wrapping around.
    for (std::size_t v = 0; v + 3 < m.positions.size(); v += 4) {
      // The first corner's normal undoes the lift at both ends, which is exact when the two points
      // share a normal, as they do in the tests that call this.
      const glm::vec3 lift = m.normals[v] * marks.lift;
      out.emplace_back((m.positions[v] + m.positions[v + 1]) * 0.5f - lift,
                       (m.positions[v + 2] + m.positions[v + 3]) * 0.5f - lift);
    }
    return out;
  }
};

TEST_F(Marks, IndicesCountUpThenWrapAroundTheRing) {
  marks.capacity = 4;
  // With four slots the six points take 0 to 3 and then 0 and 1 again, so the newest sits in slot
  // 1 and the count stays at 4.
  EXPECT_THAT(strip({0, 0, 0}, 6), ElementsAre(0, 1, 2, 3, 0, 1));
  EXPECT_EQ(marks.markCount(), 4);

  // No point is laid for no intensity or for values that are not numbers; no slot is used.
  engine::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(marks.addSkidMark({0, 0, 9}, kUp, 0.f, 1), -1);
  EXPECT_EQ(marks.addSkidMark({0, 0, 9}, kUp, -0.5f, 1), -1);
  EXPECT_EQ(marks.addSkidMark({nan, 0, 9}, kUp, 1.f, 1), -1);
  // A zero normal has no direction, so it is refused like the NaN values.
  EXPECT_EQ(marks.addSkidMark({0, 0, 9}, {0, 0, 0}, 1.f, 1), -1);
  EXPECT_EQ(marks.addSkidMark({0, 0, 9}, kUp, nan, 1), -1);
  EXPECT_EQ(log.lines().size(), 1u) << "bad points are reported once";
  // The strip ended in slot 1, so getting slot 2 here shows that the five refused calls did not
  // advance the ring.
  EXPECT_EQ(marks.addSkidMark({0, 0, 9}, kUp, 1.f, 1), 2);
}

TEST_F(Marks, OnlyPointsChainedByTheirCallersJoin) {
  // Two wheels laying in turn, each passing back its own last index, then a lifted wheel (-1).
  int left = -1, right = -1;
  for (int i = 0; i < 3; ++i) {
    // The wheels take alternate slots, left 0, 2, 4 and right 1, 3, 5. Joining neighbours in the
    // ring would zigzag between them, so the passed index has to decide.
    left = marks.addSkidMark({-1, 0, i}, kUp, 1.f, left);
    right = marks.addSkidMark({1, 0, i}, kUp, 1.f, right);
  }
  const int restart = marks.addSkidMark({-1, 0, 10}, kUp, 1.f, -1);
  marks.addSkidMark({-1, 0, 11}, kUp, 1.f, restart);

  // Two joins for each wheel and one after the restart: 2 + 2 + 1.
  EXPECT_EQ(marks.segmentCount(), 5);
  EXPECT_FALSE(marks.joined(restart));
  const auto segs = segments();
  ASSERT_EQ(segs.size(), 5u);
  for (const auto& [from, to] : segs) {
    EXPECT_FLOAT_EQ(from.x, to.x) << "a segment never crosses between the wheels";
    EXPECT_NEAR(to.z - from.z, 1.f, 1e-5f) << "nor skips a point, nor bridges the lift";
  }
}

TEST_F(Marks, SegmentsWhoseEarlierPointWasOverwrittenAreNotDrawn) {
  marks.capacity = 4;
  const std::vector<int> first = strip({0, 0, 0}, 6);  // points 0 and 1 are overwritten by 4 and 5
  // Points 2 to 5 survive. The join from 1 to 2 went with point 1, which leaves 2-3, 3-4 and 4-5.
  EXPECT_EQ(marks.segmentCount(), 3);
  EXPECT_FALSE(marks.joined(first[2])) << "its predecessor's slot now holds point 4";
  EXPECT_TRUE(marks.joined(first[3]));
  const auto segs = segments();
  ASSERT_EQ(segs.size(), 3u);
  // The quads come in the order the points were laid, not in slot order: slot 0 holds point 4, yet
  // the first quad starts at point 2.
  EXPECT_FLOAT_EQ(segs.front().first.z, 2.f);
  EXPECT_FLOAT_EQ(segs.back().second.z, 5.f);

  // Continuing from the slot that is about to be overwritten starts a fresh strip instead of
  // joining the point to itself.
  marks.clear();
  EXPECT_EQ(marks.segmentCount(), 0);
  strip({5, 0, 0}, 4);  // slots 0..3; the next point goes to 0
  EXPECT_EQ(marks.addSkidMark({5, 0, 4}, kUp, 1.f, 0), 0);
  EXPECT_FALSE(marks.joined(0));
  EXPECT_FALSE(marks.joined(1)) << "point 1 lost its predecessor";
}

TEST_F(Marks, MeshHasFourCornersAndTwoTrianglesPerSegmentFacingTheNormal) {
  marks.width = 0.5f;
  marks.lift = 0.05f;
  const glm::vec3 slope = glm::normalize(glm::vec3(0, 1, -1));  // a bank rising towards +Z
  int last = -1;
  // The points climb along (0, 1, 1), which is perpendicular to the slope's normal, so they lie on
  // the bank.
  for (int i = 0; i < 4; ++i) last = marks.addSkidMark(glm::vec3(0, i, i), slope, 1.f, last);
  strip({3, 0, 0}, 2);
  marks.addSkidMark({9, 0, 0}, kUp, 1.f, -1);  // a lone point draws nothing

  const SkidMarkMesh& m = marks.mesh();
  // Four chained points give three segments and the pair gives one. Four segments make 4 * 4 = 16
  // vertices and 4 * 6 = 24 indices.
  EXPECT_EQ(m.positions.size(), 16u);
  EXPECT_EQ(m.normals.size(), 16u);
  EXPECT_EQ(m.uvs.size(), 16u);
  EXPECT_EQ(m.colours.size(), 16u);
  ASSERT_EQ(m.indices.size(), 24u);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // The cross product follows the winding order, so a positive dot with the vertex normal means
    // the triangle's front looks away from the ground.
    const glm::vec3 front = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(front, m.normals[m.indices[t]]), 0.f) << "triangle " << t / 3 << " faces the ground";
  }
  // The first segment, on the bank: the strip is `width` wide, centred `lift` off the ground.
  EXPECT_NEAR(glm::length(m.positions[1] - m.positions[0]), 0.5f, 1e-5f);
  // The first point was laid at the origin, so the centre of its edge is the lift alone: 0.05
  // along the normal.
  const glm::vec3 centre = (m.positions[0] + m.positions[1]) * 0.5f;
  EXPECT_NEAR(glm::length(centre - slope * 0.05f), 0.f, 1e-5f);
  EXPECT_NEAR(glm::dot(m.positions[1] - m.positions[0], glm::vec3(0, 1, 1)), 0.f, 1e-5f) << "across the strip";
  EXPECT_EQ(m.uvs[0], glm::vec2(0, 0));
  EXPECT_EQ(m.uvs[3], glm::vec2(1, 1));

  // Taken after the first mesh() call, so any rebuild is already behind it and a second read must
  // return the same object at the same revision.
  const std::uint64_t revision = marks.revision();
  EXPECT_EQ(&marks.mesh(), &m);
  EXPECT_EQ(marks.revision(), revision) << "reading the mesh changes nothing";
}

TEST_F(Marks, IntensityIsTheColoursAlpha) {
  marks.colour = {0.1f, 0.2f, 0.3f};
  int last = marks.addSkidMark({0, 0, 0}, kUp, 0.25f, -1);
  last = marks.addSkidMark({0, 0, 1}, kUp, 0.75f, last);
  marks.addSkidMark({0, 0, 2}, kUp, 4.f, last);  // more than full strength is full strength
  const SkidMarkMesh& m = marks.mesh();
  ASSERT_EQ(m.colours.size(), 8u);
  std::vector<float> alpha;
  for (const glm::vec4& c : m.colours) {
    EXPECT_EQ(glm::vec3(c), marks.colour);
    alpha.push_back(c.w);
  }
  // Corners carry the intensity of their own point, so a quad fades along its length: 0.25 to 0.75
  // in the first, then 0.75 to 1 in the second, where 4 was clamped.
  EXPECT_THAT(alpha, ElementsAre(0.25f, 0.25f, 0.75f, 0.75f, 0.75f, 0.75f, 1.f, 1.f));
}

TEST_F(Marks, BadIndicesAndCapacitiesAreReportedAndSurvived) {
  engine::LogCapture log;
  // An unusable previous index costs the join, not the point: both points are still laid, in slots
  // 0 and 1.
  EXPECT_EQ(marks.addSkidMark({0, 0, 0}, kUp, 1.f, 5000), 0);
  EXPECT_EQ(marks.addSkidMark({0, 0, 1}, kUp, 1.f, -7), 1);
  EXPECT_EQ(marks.segmentCount(), 0);
  EXPECT_TRUE(log.contains("no point 5000", engine::LogLevel::Warning));

  marks.capacity = 0;
  EXPECT_EQ(marks.addSkidMark({0, 0, 0}, kUp, 1.f, -1), 0);
  EXPECT_TRUE(log.contains("capacity 0 is out of range", engine::LogLevel::Warning));
  EXPECT_EQ(marks.markCount(), 1) << "a changed capacity starts the ring afresh";
  // The ring holds one slot, so this point overwrites the very one it names as its predecessor.
  EXPECT_EQ(marks.addSkidMark({0, 0, 1}, kUp, 1.f, 0), 0) << "a ring of one never joins";
  EXPECT_EQ(marks.segmentCount(), 0);
}

TEST_F(Marks, FillsAnEngineMeshTheRendererAccepts) {
  engine::Mesh mesh;
  // fillMesh has to replace these indices, not add to them, or the checks for a single sub mesh
  // and for equal indices would fail.
  mesh.setIndices({0, 1, 2}, 3);  // leftovers of some earlier use
  strip({0, 0, 0}, 3);
  marks.fillMesh(mesh);
  EXPECT_EQ(mesh.problem(), std::nullopt);
  EXPECT_EQ(mesh.subMeshCount(), 1u);
  EXPECT_EQ(mesh.vertexCount(), marks.mesh().positions.size());
  EXPECT_EQ(mesh.indices(0), marks.mesh().indices);
  EXPECT_EQ(mesh.colours(), marks.mesh().colours);

  marks.clear();
  // Filling from cleared marks must empty the mesh too, otherwise the old strips would stay in it.
  marks.fillMesh(mesh);
  EXPECT_EQ(mesh.vertexCount(), 0u);
  EXPECT_EQ(mesh.indexCount(), 0u);
  EXPECT_EQ(mesh.problem(), std::nullopt);
}

// The object riding on the machine carries the renderer; the strips stay where they were laid.
TEST_F(Marks, TheObjectsRendererDrawsTheStripsInWorldSpaceAfterTheyChange) {
  auto& renderer = marks.object().addComponent<engine::MeshRenderer>();
  marks.object().transform().setPosition({50, 0, 0});
  // This test sets neither flag below; the component does so on its object's renderer by the end
  // of a frame.
  world.runFrames(1);
  EXPECT_TRUE(renderer.worldSpace);
  EXPECT_FALSE(renderer.castShadows) << "marks on the ground throw no shadow";
  strip({0, 0, 0}, 3);
  world.runFrames(1);
  const std::shared_ptr<engine::Mesh> drawn = renderer.mesh();
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->vertexCount(), marks.mesh().positions.size());
  EXPECT_EQ(drawn->positions(), marks.mesh().positions);
  const std::uint64_t revision = drawn->geometryRevision();
  world.runFrames(2);
  EXPECT_EQ(drawn->geometryRevision(), revision) << "not handed over again while nothing changed";
  strip({0, 0, 5}, 2);
  world.runFrames(1);
  // The same Mesh is refilled, so the pointer taken earlier sees the new strip and its revision
  // rises.
  EXPECT_EQ(renderer.mesh(), drawn);
  EXPECT_GT(drawn->geometryRevision(), revision);

  engine::LogCapture log;
  SkidMarks& bare = world.createObject("Bare").addComponent<SkidMarks>();
  bare.addSkidMark({0, 0, 0}, kUp, 1.f, -1);
  // Two frames, so that a warning repeated every frame would leave two lines.
  world.runFrames(2);
  EXPECT_TRUE(log.contains("no MeshRenderer", engine::LogLevel::Warning));
  EXPECT_EQ(log.lines().size(), 1u) << "said once";
}

}  // namespace
