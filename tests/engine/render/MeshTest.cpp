#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace engine {
namespace {

struct ShapeCase {
  const char* name;
  std::function<Mesh()> make;
  std::size_t vertices;
  std::size_t indices;
  bool closed;
};

const ShapeCase kShapes[] = {
    {"box", [] { return MeshFactory::box({2, 1, 3}); }, 24, 36, true},
    // Side columns carry a duplicated seam: 2 (s + 1); each cap is a centre plus s ring points.
    {"cylinder", [] { return MeshFactory::cylinder(0.5f, 2, 12); }, 2 * 13 + 2 * 13, 12 * 12, true},
    {"plane", [] { return MeshFactory::plane(4, 3, 4, 3); }, 5 * 4, 6 * 12, false},
    // Pole rows have one triangle per segment, the rows between two.
    {"sphere", [] { return MeshFactory::sphere(1.5f, 12, 8); }, 9 * 13, 3 * (2 * 12 + 2 * 12 * 6), true},
    {"cone", [] { return MeshFactory::cone(1, 2, 12); }, 13 + 12 + 13, 3 * 12 * 2, true},
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, CountsAndValidData) {
  Mesh m = GetParam().make();
  EXPECT_EQ(m.vertexCount(), GetParam().vertices);
  EXPECT_EQ(m.indexCount(), GetParam().indices);
  EXPECT_EQ(m.subMeshCount(), 1u);
  EXPECT_EQ(m.normals().size(), m.vertexCount());
  EXPECT_EQ(m.uvs().size(), m.vertexCount());
  EXPECT_FALSE(m.problem()) << *m.problem();
  for (const glm::vec2& uv : m.uvs()) {
    EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << "," << uv.y;
  }
}

TEST_P(ShapeTest, NormalsAreUnitOutwardAndMatchWinding) {
  Mesh m = GetParam().make();
  for (std::size_t i = 0; i < m.vertexCount(); ++i) {
    const glm::vec3& n = m.normals()[i];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Every shape is convex around its centre (the plane lies through it, facing up).
    if (GetParam().closed) {
      EXPECT_GT(glm::dot(n, m.positions()[i]), 0.0f) << "vertex " << i;
    } else {
      EXPECT_EQ(n, glm::vec3(0, 1, 0));
    }
  }
  const auto& idx = m.indices();
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    glm::vec3 a = m.positions()[idx[t]], b = m.positions()[idx[t + 1]], c = m.positions()[idx[t + 2]];
    glm::vec3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
    glm::vec3 n = m.normals()[idx[t]] + m.normals()[idx[t + 1]] + m.normals()[idx[t + 2]];
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " is wound against its normals";
  }
}

// Consistent winding: no edge, by position, is used twice in one direction. A closed shape must
// also be watertight: every edge has its opposite. Seams duplicate vertices, so edges are keyed
// by rounded positions.
TEST_P(ShapeTest, WindingIsConsistentAndClosedShapesAreWatertight) {
  Mesh m = GetParam().make();
  using Key = std::tuple<long, long, long>;
  auto key = [](const glm::vec3& p) { return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; };
  std::map<std::pair<Key, Key>, int> edges;
  const auto& idx = m.indices();
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    for (int e = 0; e < 3; ++e) {
      Key from = key(m.positions()[idx[t + e]]), to = key(m.positions()[idx[t + (e + 1) % 3]]);
      ++edges[{from, to}];
    }
  }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << "edge used twice in one direction";
    if (!GetParam().closed) continue;
    auto reverse = edges.find({edge.second, edge.first});
    EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "edge without its opposite";
  }
}

INSTANTIATE_TEST_SUITE_P(MeshFactory, ShapeTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshFactory, SizesAndUvLayout) {
  Mesh box = MeshFactory::box({2, 1, 3});
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& p : box.positions()) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  EXPECT_EQ(lo, glm::vec3(-1, -0.5f, -1.5f));
  EXPECT_EQ(hi, glm::vec3(1, 0.5f, 1.5f));

  Mesh sphere = MeshFactory::sphere(1.5f, 12, 8);
  for (const auto& p : sphere.positions()) EXPECT_NEAR(glm::length(p), 1.5f, 1e-4f);

  // The plane's UV follows X and Z from corner to corner, so texture row y covers grid row y.
  Mesh plane = MeshFactory::plane(4, 2, 4, 2);
  for (std::size_t i = 0; i < plane.vertexCount(); ++i) {
    const glm::vec3& p = plane.positions()[i];
    EXPECT_NEAR(plane.uvs()[i].x, (p.x + 2) / 4, 1e-6f);
    EXPECT_NEAR(plane.uvs()[i].y, (p.z + 1) / 2, 1e-6f);
  }

  // Too few segments would not close a shape; they are raised instead.
  EXPECT_EQ(MeshFactory::cylinder(1, 1, 1).vertexCount(), MeshFactory::cylinder(1, 1, 3).vertexCount());
}

TEST(Mesh, ProblemsAreFoundAndNamed) {
  struct Case {
    const char* what;
    std::function<void(Mesh&)> spoil;
    const char* fragment;
  };
  const Case cases[] = {
      {"fine", [](Mesh&) {}, nullptr},
      {"normals", [](Mesh& m) { m.setNormals({{0, 1, 0}}); }, "normals"},
      {"uvs", [](Mesh& m) { m.setUvs({{0, 0}, {1, 1}}); }, "texture coordinates"},
      {"colours", [](Mesh& m) { m.setColours({{1, 1, 1, 1}}); }, "colours"},
      {"index range", [](Mesh& m) { m.setIndices({0, 1, 24}); }, "vertex 24"},
      {"partial triangle", [](Mesh& m) { m.setIndices({0, 1}, 1); }, "not whole triangles"},
  };
  for (const Case& c : cases) {
    Mesh m = MeshFactory::box({1, 1, 1});
    c.spoil(m);
    if (!c.fragment) {
      EXPECT_FALSE(m.problem()) << c.what;
    } else {
      ASSERT_TRUE(m.problem()) << c.what;
      EXPECT_NE(m.problem()->find(c.fragment), std::string::npos) << *m.problem();
    }
  }
}

TEST(Mesh, SubMeshesKeepTheirOwnIndices) {
  Mesh m = MeshFactory::box({1, 1, 1});
  std::vector<std::uint32_t> all = m.indices();
  m.setIndices({all.begin(), all.begin() + 6}, 0);
  m.setIndices({all.begin() + 6, all.end()}, 2);
  EXPECT_EQ(m.subMeshCount(), 3u);
  EXPECT_EQ(m.indices(0).size(), 6u);
  EXPECT_TRUE(m.indices(1).empty());
  EXPECT_EQ(m.indices(2).size(), 30u);
  EXPECT_TRUE(m.indices(7).empty());
  EXPECT_EQ(m.indexCount(), 36u);
  m.setSubMeshCount(1);
  EXPECT_EQ(m.indexCount(), 6u);
}

TEST(Mesh, ColourOverrideReplacesColoursUntilCleared) {
  Mesh m = MeshFactory::plane(1, 1, 1, 1);
  std::vector<glm::vec4> base(4, glm::vec4(1, 0, 0, 1));
  std::vector<glm::vec4> paint(4, glm::vec4(0, 1, 0, 1));
  m.setColours(base);
  std::uint64_t geometry = m.geometryRevision(), colours = m.colourRevision();

  m.setColourOverride(paint);
  EXPECT_TRUE(m.hasColourOverride());
  EXPECT_EQ(m.effectiveColours(), paint);
  EXPECT_EQ(m.colours(), base) << "the vertex colours themselves are kept";
  EXPECT_GT(m.colourRevision(), colours);
  EXPECT_EQ(m.geometryRevision(), geometry) << "painting must not re-upload the geometry";

  // An override that does not cover every vertex is not used.
  m.setColourOverride({glm::vec4(0, 0, 1, 1)});
  EXPECT_EQ(m.effectiveColours(), base);

  m.clearColourOverride();
  EXPECT_FALSE(m.hasColourOverride());
  EXPECT_EQ(m.effectiveColours(), base);

  // Repainting vertex colours, whole or one by one, leaves the geometry alone.
  m.setColours(paint);
  m.setColour(2, glm::vec4(0, 0, 0, 1));
  m.setColour(99, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(m.colours()[2], glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(m.colours().size(), 4u) << "an index past the colours is ignored";
  EXPECT_EQ(m.geometryRevision(), geometry);

  // Without vertex colours the override still applies (the base reads as white).
  Mesh plain = MeshFactory::plane(1, 1, 1, 1);
  plain.setColourOverride(paint);
  EXPECT_EQ(plain.effectiveColours(), paint);
}

TEST(Mesh, CopiesLeaveTheGpuCopyBehind) {
  struct Marker : GpuData {};
  Mesh m = MeshFactory::box({1, 1, 1});
  m.setGpuData(std::make_unique<Marker>());
  Mesh copy = m;
  EXPECT_NE(m.gpuData(), nullptr);
  EXPECT_EQ(copy.gpuData(), nullptr);
  EXPECT_EQ(copy.positions(), m.positions());

  // Assigning over a mesh that was drawn must make it upload again: either its GPU copy goes, or
  // the copy stays and the revisions move past what was uploaded.
  std::uint64_t before = m.geometryRevision();
  Mesh sphere = MeshFactory::sphere(1);
  m = sphere;
  EXPECT_TRUE(m.gpuData() == nullptr || m.geometryRevision() > before);
  m.setGpuData(std::make_unique<Marker>());
  m = MeshFactory::cone(1, 1);
  EXPECT_EQ(m.gpuData(), nullptr);
}

TEST(Mesh, RecalculatedNormalsMatchGeneratedOnes) {
  for (Mesh m : {MeshFactory::box({1, 2, 3}), MeshFactory::plane(2, 2, 3, 3)}) {
    std::vector<glm::vec3> generated = m.normals();
    m.recalculateNormals();
    for (std::size_t i = 0; i < generated.size(); ++i) {
      EXPECT_NEAR(glm::distance(m.normals()[i], generated[i]), 0.0f, 1e-5f) << m.name << " vertex " << i;
    }
  }
}

}  // namespace
}  // namespace engine
