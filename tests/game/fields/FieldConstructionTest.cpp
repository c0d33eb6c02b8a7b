// Field lists and the stream-mesh hand-over, and the shipped farm as tools/fieldgen writes it:
// regenerating it gives the committed files, and what implements, wheels and the harvester rely
// on is there.

#include "tests/game/fields/FieldsFixture.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "game/fields/CreateMesh.h"
#include "game/fields/kr_Surface.h"
#include "tools/fieldgen/FieldGenerator.h"

#include <fstream>
#include <sstream>

namespace fieldstest {
namespace {

using FieldLists = FieldsTest;

TEST_F(FieldLists, AFieldIsReadyForTheHarvesterOnceAnyTileIsRipe) {
  begin({levelOf({checkpoint({0, 0, 9}, true)})});
  CreateField& field = makeField(3);
  EXPECT_FALSE(field.Checkingforhorvestor());
  // One tile of the three is enough to change the answer, and only its second stage does it.
  tile(field, 2).FullGrowed();
  EXPECT_FALSE(field.Checkingforhorvestor()) << "grown is not ripe yet";
  tile(field, 2).FullRipped();
  EXPECT_TRUE(field.Checkingforhorvestor());
  EXPECT_FALSE(makeField(0).Checkingforhorvestor()) << "an empty field";
}

TEST_F(FieldLists, TheStreamMeshColoursTheRendererUntilItIsRemoved) {
  // The second colour is green, which the check on index 1 looks for. The configured stream is
  // grey throughout, so the two sources cannot be mistaken for each other.
  assets.write("painted.json", R"({"additionalVertexStreams": {"colours": [
    {"r": 1, "g": 0, "b": 0, "a": 1}, {"r": 0, "g": 1, "b": 0, "a": 1}, {"r": 0, "g": 0, "b": 1, "a": 1}, {"r": 1, "g": 1, "b": 1, "a": 1}]}})");
  // Well-formed JSON whose colours are a string and not a list, so it fails when the value is read
  // and not when the text is parsed.
  assets.write("broken.json", R"({"additionalVertexStreams": {"colours": "red"}})");
  auto make = [&](const char* name, const char* saved, std::shared_ptr<engine::Mesh> stream) -> engine::Mesh& {
    engine::Object& o = world.createObject(name);
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    renderer.meshShape = engine::MeshShape::plane(1, 1);
    auto& c = o.addComponent<CreateMesh>();
    c.SavedMesh = {saved};
    c.m_AdditionalVertexStreamMesh = std::move(stream);
    return *renderer.mesh();
  };
  auto configured = std::make_shared<engine::Mesh>();
  configured->setColours(std::vector<glm::vec4>(4, glm::vec4(0.5f)));
  engine::LogCapture log;
  engine::Mesh& fromAsset = make("FromAsset", "painted.json", configured);
  engine::Mesh& fromCode = make("FromCode", "", configured);
  engine::Mesh& none = make("None", "", nullptr);
  engine::Mesh& broken = make("Broken", "broken.json", configured);
  // An override is put on first, so that its absence later proves it was removed and not just
  // never set.
  none.setColourOverride(std::vector<glm::vec4>(4, glm::vec4(1)));
  // The streams are applied as the level begins, so the four objects and the override above have
  // to be in place before this call.
  begin({levelOf({checkpoint({0, 0, 9}, true)})});

  EXPECT_EQ(fromAsset.effectiveColours()[1], glm::vec4(0, 1, 0, 1)) << "the saved stream wins";
  EXPECT_EQ(fromCode.effectiveColours()[0], glm::vec4(0.5f)) << "no asset: the configured stream";
  EXPECT_FALSE(none.hasColourOverride()) << "no stream: streams removed";
  EXPECT_EQ(broken.effectiveColours()[0], glm::vec4(0.5f)) << "an unreadable asset keeps the configured stream";
  EXPECT_TRUE(log.contains("broken.json", engine::LogLevel::Error));

  // Passing null takes off a stream that came from the saved asset too, not only a configured one.
  world.findPath("FromAsset")->getComponent<CreateMesh>()->SetAdditionalVertexStreamsMesh(nullptr);
  EXPECT_FALSE(fromAsset.hasColourOverride());
}

std::string readText(const std::filesystem::path& file) {
  // Binary mode keeps line endings as they are on disk, since the comparison is exact. A file that
  // cannot be opened reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedFields, RegeneratingTheFarmGivesTheCommittedFiles) {
  const std::filesystem::path assets = engine::AssetLibrary::defaultDir();
  fieldgen::FarmParams params;
  // A false result means that the parameters were read without an error.
  ASSERT_FALSE(fieldgen::readParams(assets / fieldgen::kParamsFile, params));
  const auto files = fieldgen::generate(params);
  ASSERT_EQ(files.size(), 3u);
  for (const auto& [path, text] : files) {
    // Compared inside EXPECT_TRUE so that a mismatch reports the path and the remedy instead of
    // printing two whole files.
    EXPECT_TRUE(readText(assets / path) == text) << path << " differs from what the generator writes; run fieldgen "
                                                 << assets.string();
  }
}

class ShippedFarm : public FieldsTest {
 protected:
  ShippedFarm() {
    // The loader finds component types by name, so this must be registered before the farm
    // template is loaded.
    library.components().registerComponent<engine::BoxCollider>("BoxCollider");
    engine::AssetLibrary shipped;
    // A fatal ASSERT returns from the function, which a constructor does not allow, so failures
    // here are recorded and the tests check `farm` themselves.
    EXPECT_FALSE(fieldgen::readParams(shipped.dir() / fieldgen::kParamsFile, params));
    // The farm is generated afresh into the test's own asset folder, so these tests judge the
    // generator's current output and not the committed copy.
    for (const auto& [path, text] : fieldgen::generate(params)) {
      std::filesystem::create_directories((assets.dir() / path).parent_path());
      assets.write(path, text);
    }
    // The generator does not write the crop templates, so they are copied from the shipped assets.
    for (const char* crop : {"Wheat", "Rice", "Corn", "WheatStubble", "RiceStubble", "CornStubble"}) {
      assets.write(std::string("templates/Fields/") + crop + ".json", readText(shipped.dir() / "templates/Fields" / (std::string(crop) + ".json")));
    }
    engine::SceneLoader loader(world, library);
    farm = loader.loadTemplate(params.root);
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
    // Started after the farm is loaded, so its components are there when the level begins.
    begin({levelOf({checkpoint({0, 0, 90}, true)})});
  }

  fieldgen::FarmParams params;
  engine::Object* farm = nullptr;
};

TEST_F(ShippedFarm, EveryFieldHasItsTaggedTilesTriggerAndGround) {
  ASSERT_TRUE(farm);
  auto* fields = farm->getComponent<FieldsManager>();
  ASSERT_TRUE(fields);
  // One index ties everything together: entry i of the parameters, of ActiveFields and of
  // ActiveFieldsPlanes is the same field, and its tiles carry i as ParentID.
  ASSERT_EQ(fields->ActiveFields.size(), params.fields.size());
  ASSERT_GE(params.fields.size(), 2u);
  for (std::size_t i = 0; i < params.fields.size(); ++i) {
    const fieldgen::FieldParams& p = params.fields[i];
    SCOPED_TRACE(p.name);
    engine::Object& tag = *fields->ActiveFields[i];
    EXPECT_EQ(tag.tag(), "FieldTag");
    EXPECT_EQ(tag.transform().eulerAngles(), glm::vec3(0)) << "unrotated";
    // Scale 1 stands for 10 units, so a field 30 units wide has a world scale of 3. Height stays
    // at scale 1, which gives the 10 in the expected size.
    const glm::vec3 size = tag.transform().lossyScale() * 10.0f;
    EXPECT_EQ(size, glm::vec3(static_cast<float>(p.columns) * params.tileSize, 10, static_cast<float>(p.rows) * params.tileSize))
        << "world scale x 10 is the field";
    auto* trigger = tag.getComponent<engine::BoxCollider>();
    ASSERT_TRUE(trigger && trigger->isTrigger);

    CreateField& list = *tag.getComponent<CreateField>();
    ASSERT_EQ(list.allTiles.size(), static_cast<std::size_t>(p.rows * p.columns));
    for (const auto& t : list.allTiles) {
      ASSERT_TRUE(t);
      EXPECT_EQ(t->tag(), "FieldPatch");
      // This layer keeps a painter's ray from stopping at the tile, so that it reaches the ground;
      // the ray test below depends on it.
      EXPECT_EQ(t->layer(), engine::Layers::kIgnoreRaycast);
      EXPECT_TRUE(t->getComponent<engine::BoxCollider>()->isTrigger);
      const MainTile& m = *t->getComponent<MainTile>();
      EXPECT_EQ(m.ParentID, static_cast<int>(i));
      EXPECT_EQ(m.Manager.get(), fields);
      EXPECT_EQ(m.PlantIndex, p.PlantIndex);
      EXPECT_GT(m.GrowthTim, 0);
      EXPECT_EQ(m.PlantsType.size(), 3u);
      // In the field's own space the edges lie at ±5 whatever its size: on a field 30 units wide,
      // 5 is 15 units from the centre.
      const glm::vec3 local = tag.transform().inverseTransformPoint(t->transform().position());
      EXPECT_LT(std::max(std::abs(local.x), std::abs(local.z)), 5) << "inside the field's trigger";
    }

    engine::Object& plane = *fields->ActiveFieldsPlanes[i];
    const std::vector<kr_Surface*> surfaces = plane.getComponentsInChildren<kr_Surface>();
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->object().name(), "Fields");
    EXPECT_TRUE(surfaces[0]->getComponent<engine::BoxCollider>());
    const auto& colours = surfaces[0]->getComponent<engine::MeshRenderer>()->mesh()->colours();
    // One colour for each surface vertex has to exist from the start.
    EXPECT_EQ(colours.size(), surfaces[0]->vertices.size()) << "bare from the start, so painters paint";
  }
}

TEST_F(ShippedFarm, RaysLookingDownOverATileMeetTheGroundAndMachinesMeetTheTile) {
  auto* fields = farm->getComponent<FieldsManager>();
  engine::Object& tileObject = *fields->ActiveFields[0]->getComponent<CreateField>()->allTiles[5];
  // Starts 1.5 above the tile and a little off its centre; with a length of 2 the ray ends 0.5
  // below the tile's position.
  const glm::vec3 above = tileObject.transform().position() + glm::vec3(0.3f, 1.5f, 0.2f);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.raycast(above, {0, -1, 0}, 2, hit)) << "a painter's ray, triggers included";
  // The ray passes the tile's own trigger on its way down and must still report the ground.
  EXPECT_EQ(hit.collider->object().name(), "Fields");

  // An implement's working trigger meets the tile, as its trigger relay would hear it.
  struct Probe : engine::Component {
    std::vector<std::string> met;
    void onTriggerEnter(engine::Collider& other) override {
      if (other.object().compareTag("FieldPatch") && other.getComponent<MainTile>()) met.push_back(other.object().name());
    }
  };
  engine::Object& implement = world.createObject("Implement");
  // Kinematic, so gravity does not pull it away from the tile while the frame runs.
  implement.addComponent<engine::RigidBody>().isKinematic = true;
  implement.addComponent<engine::BoxCollider>().isTrigger = true;
  Probe& probe = implement.addComponent<Probe>();
  implement.transform().setPosition(tileObject.transform().position() + glm::vec3(0, 0.4f, 0));
  frame();
  // Searched for and not compared with the whole list, because the implement's box may overlap
  // neighbouring tiles as well.
  EXPECT_NE(std::find(probe.met.begin(), probe.met.end(), tileObject.name()), probe.met.end());
}

}  // namespace
}  // namespace fieldstest
