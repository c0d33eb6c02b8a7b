// MeshRenderer's settings, its live mesh and materials, and the shared / instance split.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/reflect/Json.h"
#include "engine/render/MakeShape.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Drives a mesh renderer through its plain setting fields and checks what its accessors then hand
// back. Tests write the shape and material settings directly, or fill them from JSON or a field
// copy, and the next call to the mesh or material accessors has to reflect them. Meshes and
// materials can also be set by code, and these last until the matching settings change. Shape and
// material settings are also built on their own, where the text about bad values can be read.
class MeshRendererTest : public testing::Test {
 protected:
  // Dereferences the component without a check, so it relies on makeShape having put a
  // MeshRenderer on the object. The reference points into the fixture's world and must not outlive
  // it.
  MeshRenderer& shape(const MeshShape& s, const Color& colour = {1, 0, 0, 1}, const std::string& name = "Shape") {
    return *makeShape(world, s, colour, name).getComponent<MeshRenderer>();
  }

  // GoogleTest constructs a new fixture for each test, so objects made in one test are not seen by
  // another.
  World world;
};

TEST_F(MeshRendererTest, MaterialInstancesAreIndependentOfTheSharedOne) {
  auto shared = std::make_shared<Material>();
  shared->colour = {1, 0, 0, 1};
  // The colour passed here has no bearing on the checks, because the material it leads to is
  // replaced by the shared one below.
  MeshRenderer& a = shape(MeshShape::box({1, 1, 1}), {}, "A");
  MeshRenderer& b = shape(MeshShape::box({1, 1, 1}), {}, "B");
  a.setSharedMaterial(shared);
  b.setSharedMaterial(shared);

  // Writing through material() gives A its own copy, made once, carrying the shared settings.
  a.material().colour = {0, 1, 0, 1};
  // Once material() has been called, the shared list itself holds the copy, which is why the copy
  // can be fetched from here.
  std::shared_ptr<Material> own = a.sharedMaterials()[0];
  EXPECT_NE(own, shared);
  EXPECT_EQ(shared->colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(b.sharedMaterial(), shared) << "B still uses the shared material";
  EXPECT_EQ(&a.material(), own.get()) << "later calls return the same copy";
  EXPECT_EQ(a.materials()[0], own);

  // Changing the shared material shows on B but not on A's copy.
  shared->colour = {0, 0, 1, 1};
  EXPECT_EQ(b.sharedMaterial()->colour, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(a.material().colour, glm::vec4(0, 1, 0, 1));

  // Setting shared materials again puts the renderer back on them.
  a.setSharedMaterials({shared, shared});
  // This has to be read before materials() is called, since that call puts copies into the slots.
  EXPECT_EQ(a.sharedMaterials()[1], shared);
  const auto& copies = a.materials();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0], shared);
  EXPECT_NE(copies[1], shared);
  EXPECT_NE(copies[0], copies[1]) << "each slot gets its own copy";

  // A renderer without materials makes a default one on first write.
  Object& o = world.createObject("Empty");
  auto& empty = o.addComponent<MeshRenderer>();
  empty.material().colour = {1, 1, 0, 1};
  ASSERT_EQ(empty.sharedMaterials().size(), 1u);
  EXPECT_EQ(empty.sharedMaterial()->shader, Material::Shader::Lit);
}

TEST_F(MeshRendererTest, LiveMeshAndMaterialsFollowTheirSettings) {
  MeshRenderer& r = shape(MeshShape::box({2, 1, 4}));
  const std::shared_ptr<Mesh> first = r.mesh();
  ASSERT_TRUE(first);
  // A box has 6 faces with 4 corners each, and corners are not merged between faces: 6 * 4 = 24.
  EXPECT_EQ(first->vertexCount(), 24u);
  EXPECT_EQ(r.mesh(), first) << "unchanged settings keep the mesh";
  BoundingSphere bounds = r.worldBounds();
  // The sphere reaches the box's corner: half of 2, 1 and 4 is 1, 0.5 and 2, whose squares sum to
  // 5.25, a radius of about 2.29.
  EXPECT_NEAR(bounds.radius, std::sqrt(1.0f + 0.25f + 4.0f), 1e-5f);

  // A plain field write with no setter call, so the renderer has to notice the difference itself
  // when next asked. Holding the old mesh in first also keeps its address from being reused, which
  // would spoil the pointer comparison.
  r.meshShape.size = {2, 1, 8};
  EXPECT_NE(r.mesh(), first);
  EXPECT_GT(r.worldBounds().radius, bounds.radius) << "bounds follow the new mesh";

  // A mesh set by code stays until the shape settings next change.
  auto custom = std::make_shared<Mesh>(MeshFactory::cone(1, 1));
  r.setMesh(custom);
  EXPECT_EQ(r.mesh(), custom);
  r.meshShape = MeshShape::cylinder(0.5f, 2, 12);
  EXPECT_NE(r.mesh(), custom);
  EXPECT_EQ(r.mesh()->vertexCount(), MeshFactory::cylinder(0.5f, 2, 12).vertexCount());

  // The same holds for materials; instances made before a settings change are dropped with it.
  r.material().colour = {0, 0, 0, 1};
  // Indexing slot 0 is valid because makeShape left one settings entry. The black written to the
  // instance above is lost and the blue from the settings is read.
  r.materialSettings[0].colour = {0, 0, 1, 1};
  EXPECT_EQ(r.sharedMaterial()->colour, glm::vec4(0, 0, 1, 1));
  r.materialSettings.push_back(MaterialSettings::of({1, 1, 1, 0.5f}, "unlit"));
  r.materialSettings.back().transparent = true;
  ASSERT_EQ(r.sharedMaterials().size(), 2u);
  EXPECT_EQ(r.sharedMaterials()[1]->shader, Material::Shader::Unlit);
  EXPECT_TRUE(r.sharedMaterials()[1]->transparent);

  // The colour override stream of a generated mesh is this renderer's alone.
  MeshRenderer& other = shape(MeshShape::cylinder(0.5f, 2, 12));
  // The override is sized to one colour per vertex of the current mesh.
  r.mesh()->setColourOverride(std::vector<glm::vec4>(r.mesh()->vertexCount(), glm::vec4(0, 1, 0, 1)));
  EXPECT_TRUE(r.mesh()->hasColourOverride());
  EXPECT_FALSE(other.mesh()->hasColourOverride());
}

TEST_F(MeshRendererTest, ShapeParametersAreCheckedBeforeTheMeshIsMade) {
  // A problem and a mesh can come together: an out-of-range value is replaced and reported while
  // the mesh is still made, whereas an unknown name or a non-finite number yields no mesh.
  struct Case {
    const char* what;
    MeshShape shape;
    bool made;
    const char* problem;  // empty: none
  };
  MeshShape huge = MeshShape::plane(10, 10, 100000, 3);
  // Each count fits in an int, but their product is 2^60, so the limits must apply before any
  // sizes are multiplied or memory is reserved.
  MeshShape manySegments = MeshShape::sphere(1, 1 << 30, 1 << 30);
  const std::vector<Case> cases = {
      {"nothing asked for", MeshShape{}, false, ""},
      {"a box", MeshShape::box({1, 2, 3}), true, ""},
      {"an unknown name", [] { MeshShape s; s.shape = "torus"; return s; }(), false, "unknown shape 'torus'"},
      {"a negative size", MeshShape::box({-1, 2, 3}), true, "size.x -1 is negative, 1 used"},
      {"an infinite radius", MeshShape::cylinder(INFINITY, 1), false, "finite"},
      {"too many cells", huge, true, "cellsX 100000 is more than 512"},
      {"too many segments and rings", manySegments, true, "rings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that text from one case cannot satisfy the next.
    std::string problem;
    std::optional<Mesh> mesh = c.shape.build(problem);
    EXPECT_EQ(mesh.has_value(), c.made);
    if (*c.problem) {
      // Only a fragment is matched, so a build may report more than one problem.
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    } else {
      EXPECT_EQ(problem, "");
    }
    if (mesh) {
      // The streamed dereference runs only when the expectation fails, which is when there is a
      // problem to print.
      EXPECT_FALSE(mesh->problem()) << *mesh->problem();
    }
  }
  std::string problem;
  // 100000 cells are cut to 512, and a row of n cells has n + 1 vertices: 513 along one side and 3
  // + 1 = 4 along the other, 2052 in all.
  EXPECT_EQ(huge.build(problem)->vertexCount(), 513u * 4u);
}

TEST_F(MeshRendererTest, SceneFileFormReadsIntoTheRenderer) {
  Object& o = world.createObject("Crate");
  auto& r = o.addComponent<MeshRenderer>();
  auto error = fromJsonText(R"({"shape": "box", "size": {"x": 2, "y": 1, "z": 4},
                                "materials": [{"colour": {"r": 1, "g": 0, "b": 0, "a": 1}},
                                              {"shader": "unlit", "colour": {"r": 0, "g": 0, "b": 1, "a": 1}},
                                              {"shader": "blend", "layers": [{"r": 0.5, "g": 0, "b": 0, "a": 1},
                                                 {"r": 0, "g": 0.5, "b": 0, "a": 1}, {"r": 0, "g": 0, "b": 0.5, "a": 1},
                                                 {"r": 0, "g": 0, "b": 0, "a": 0.5}],
                                               "detail": "dirt", "layerDetails": ["furrows", "rows", "", "grass"]}],
                                "castShadows": false})",
                            r);
  ASSERT_FALSE(error) << error->message;
  ASSERT_TRUE(r.mesh());
  EXPECT_NEAR(r.worldBounds().radius, std::sqrt(1.0f + 0.25f + 4.0f), 1e-5f);
  ASSERT_EQ(r.sharedMaterials().size(), 3u);
  EXPECT_EQ(r.sharedMaterials()[0]->colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(r.sharedMaterials()[0]->shader, Material::Shader::Lit);
  EXPECT_EQ(r.sharedMaterials()[1]->shader, Material::Shader::Unlit);
  EXPECT_EQ(r.sharedMaterials()[2]->shader, Material::Shader::Blend);
  EXPECT_EQ(r.sharedMaterials()[2]->layers[1], glm::vec4(0, 0.5f, 0, 1)) << "the layer weighed in by green";
  EXPECT_EQ(r.sharedMaterials()[2]->detail, Material::Detail::Dirt);
  EXPECT_EQ(r.sharedMaterials()[2]->layerDetails,
            (std::array{Material::Detail::Furrows, Material::Detail::Rows, Material::Detail::None, Material::Detail::Grass}));
  // The first material names neither a detail nor a shader, so it shows the defaults for absent
  // keys.
  EXPECT_EQ(r.sharedMaterials()[0]->detail, Material::Detail::None);
  EXPECT_FALSE(r.castShadows);
  // The JSON does not mention this field, so it keeps its default.
  EXPECT_TRUE(r.receiveShadows);
  const std::shared_ptr<Material> blend = r.sharedMaterials()[2];
  // Changes one number inside a nested array, from 0.5 to 1, so the comparison of settings has to
  // reach that deep.
  r.materialSettings[2].layers[3].a = 1;
  EXPECT_NE(r.sharedMaterials()[2], blend) << "a changed layer makes the material again";

  // What it writes reads back to the same settings.
  Object& o2 = world.createObject("Copy");
  auto& r2 = o2.addComponent<MeshRenderer>();
  // r now includes the layer edit made above, so the round trip covers values changed in code as
  // well as those read from text.
  ASSERT_FALSE(fromJson(toJson(r), r2));
  EXPECT_EQ(r2.meshShape, r.meshShape);
  EXPECT_EQ(r2.materialSettings, r.materialSettings);

  // An unknown pattern name is reported and left out; the rest of the material stands.
  MaterialSettings odd = MaterialSettings::of({1, 1, 1, 1});
  odd.layerDetails[1] = "gravel";
  std::string problem;
  const std::shared_ptr<Material> made = odd.make(problem);
  EXPECT_NE(problem.find("unknown detail 'gravel'"), std::string::npos) << problem;
  EXPECT_EQ(made->layerDetails[1], Material::Detail::None);
  EXPECT_EQ(made->shader, Material::Shader::Lit);

  // A mistyped field is refused whole: the renderer keeps its settings.
  error = fromJsonText(R"({"shape": "sphere", "radius": "big"})", r);
  ASSERT_TRUE(error);
  EXPECT_EQ(r.meshShape.shape, "box");
}

TEST_F(MeshRendererTest, APartsShapeJoinsPlacedPrimitivesIntoTheSubMeshesItsMaterialsDraw) {
  Object& o = world.createObject("Body");
  auto& r = o.addComponent<MeshRenderer>();
  auto error = fromJsonText(R"({"shape": "parts", "parts": [
      {"shape": "box", "size": {"x": 2, "y": 1, "z": 1}, "position": {"x": 0, "y": 3, "z": 0}},
      {"shape": "cylinder", "radius": 0.5, "height": 4, "segments": 8, "rotation": {"x": 0, "y": 0, "z": 90}, "subMesh": 1},
      {"shape": "parts"},
      {"shape": "box", "subMesh": 99}],
    "materials": [{"colour": {"r": 1, "g": 0, "b": 0, "a": 1}}, {"colour": {"r": 0, "g": 0, "b": 1, "a": 1}}]})",
                            r);
  // Reading succeeds despite the two faulty parts, because types are checked here and the values
  // only when the mesh is built.
  ASSERT_FALSE(error) << error->message;
  std::string problem;
  // Built directly from the settings rather than through r.mesh(), to get at the problem text.
  const std::optional<Mesh> mesh = r.meshShape.build(problem);
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->problem()) << *mesh->problem();
  EXPECT_NE(problem.find("part 2 holds parts"), std::string::npos) << problem;
  EXPECT_NE(problem.find("part 3: subMesh 99 is outside 0..15, 15 used"), std::string::npos) << problem;

  // The box is lifted to y 2.5..3.5 in sub-mesh 0; the cylinder, turned onto its side, spans
  // x -2..2 in sub-mesh 1.
  auto extent = [&](std::size_t subMesh) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::uint32_t i : mesh->indices(subMesh)) {
      lo = glm::min(lo, mesh->positions()[i]);
      hi = glm::max(hi, mesh->positions()[i]);
    }
    return std::pair{lo, hi};
  };
  auto [boxLo, boxHi] = extent(0);
  EXPECT_NEAR(boxLo.y, 2.5f, 1e-5f);
  EXPECT_NEAR(boxHi.y, 3.5f, 1e-5f);
  auto [cylLo, cylHi] = extent(1);
  EXPECT_NEAR(cylLo.x, -2, 1e-5f);
  EXPECT_NEAR(cylHi.x, 2, 1e-5f);
  // With the axis along x, the radius of 0.5 now shows in y.
  EXPECT_NEAR(cylHi.y, 0.5f, 1e-5f);
  // The last box asked for sub-mesh 99 and was moved to 15, so slots 0 to 15 exist even though 2
  // to 14 got no part.
  EXPECT_EQ(mesh->subMeshCount(), 16u);
  // 6 faces * 2 triangles * 3 indices = 36, so the moved box arrived whole.
  EXPECT_EQ(mesh->indices(15).size(), 36u);
  ASSERT_TRUE(r.mesh());
  // The number of materials follows the settings, not the 16 sub-meshes.
  EXPECT_EQ(r.sharedMaterials().size(), 2u);

  Object& o2 = world.createObject("Copy");
  auto& r2 = o2.addComponent<MeshRenderer>();
  ASSERT_FALSE(fromJson(toJson(r), r2));
  EXPECT_EQ(r2.meshShape, r.meshShape) << "what it writes reads back";
  EXPECT_TRUE(r2.meshShape.sameAs(r.meshShape));
  r2.meshShape.parts[1].rotation.z = 0;
  EXPECT_FALSE(r2.meshShape.sameAs(r.meshShape)) << "a turned part makes the mesh again";
}

TEST_F(MeshRendererTest, CopiesCarryTheSettingsAndMakeTheirOwnMeshAndMaterials) {
  MeshRenderer& original = shape(MeshShape::sphere(2), {0, 1, 0, 1});
  // Makes the original's live mesh before the copy, so that a copy which took over the pointer
  // would fail the comparison below.
  original.mesh();
  auto& copy = world.createObject("Copy").addComponent<MeshRenderer>();
  copyFields(original, copy);
  ASSERT_TRUE(copy.mesh());
  EXPECT_NE(copy.mesh(), original.mesh());
  EXPECT_EQ(copy.mesh()->vertexCount(), original.mesh()->vertexCount());
  EXPECT_NE(copy.sharedMaterial(), original.sharedMaterial());
  EXPECT_EQ(copy.sharedMaterial()->colour, glm::vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace engine
