// What the level run calls into: the follow camera, the direction arrows, the trailer's loads,
// the fields' whole-field stages and the audio controller.

#include "game/gameplay/GameplayFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/fields/CreateField.h"
#include "game/fields/FieldsManager.h"
#include "game/fields/MainTile.h"
#include "game/fields/kr_Surface.h"
#include "game/menu/AudioController.h"
#include "game/navigation/Arrow.h"
#include "game/navigation/DirectionalArrow.h"
#include "game/vehicles/CameraViews.h"

namespace gameplaytest {
namespace {

using Camera = GameplayTest;

TEST_F(Camera, ANewTargetStartsOnItsSecondViewAndViewsCycleOn) {
  kr_VehicleCamera& camera = *gm->vehicleCamera;
  engine::Object& car = world.createObject("Car");
  auto& views = car.addComponent<CameraViews>();
  // Each view is a distance followed by a height. The second entry, {8, 2}, is what the assertions
  // below expect: distance 8 on the ground plane and a camera height of 2.
  views.CamViews = {{4, 1}, {8, 2}, {12, 3}};
  const int adsBefore = ads->interstitialCount();
  // The car stands at the origin, so the camera's own x and z give its distance directly. No frame
  // runs before the checks, which shows that the camera jumps to a new target and does not glide
  // there.
  camera.changeTarget(&car.transform());
  EXPECT_EQ(camera._viewCounter, 1);
  EXPECT_EQ(camera.distance, 8);
  EXPECT_EQ(ads->interstitialCount(), adsBefore + 1) << "every view change shows an advert";
  EXPECT_NEAR(camera.transform().position().y, 2, 1e-4) << "snapped to the view's height";
  EXPECT_NEAR(glm::length(glm::vec2(camera.transform().position().x, camera.transform().position().z)), 8, 1e-3);
  // From view 1 the counter goes to 2, wraps to 0 and comes back to 1, so a target with three
  // views never gives an index of 3.
  for (int expected : {2, 0, 1}) {
    camera.ChangeCameraView();
    EXPECT_EQ(camera._viewCounter, expected);
  }

  engine::Object& bare = world.createObject("Bare");
  // Distance is set to 5, which is none of the views above, so that a value left alone can be told
  // from one written again.
  camera.distance = 5;
  const int adsThen = ads->interstitialCount();
  camera.changeTarget(&bare.transform());
  EXPECT_EQ(camera.target.get(), &bare);
  EXPECT_EQ(camera.distance, 5) << "a target without views keeps the view values";
  EXPECT_EQ(ads->interstitialCount(), adsThen);
  // A null target is ignored and the camera stays on the vehicle it had. Callers can therefore
  // pass a missing vehicle without losing the view.
  camera.changeTarget(nullptr);
  EXPECT_EQ(camera.target.get(), &bare);
}

TEST_F(Camera, FollowsFromBehindSwingsRoundWhileReversingAndOrbitsAfterCompletion) {
  begin({levelOf({checkpoint({0, 0, 50}, true)})});
  kr_VehicleCamera& camera = *gm->vehicleCamera;
  camera.rotationDamping = camera.heightDamping = 100;  // arrive within a frame
  TestVehicle& tractor = player();
  frame();
  EXPECT_LT(camera.transform().position().z, -1) << "behind the tractor, which faces +z";

  struct Case {
    float speed, rotation;
  };
  // The order matters, as each case starts from the state the last one left. At -1.5 the camera
  // swings to 180 and keeps it through -0.5 and 0.5; only 1.5 brings it back to 0, and -0.5 then
  // no longer turns it. This gap keeps the view from flipping at walking pace.
  for (const Case& c : {Case{-1.5f, 180}, Case{-0.5f, 180}, Case{0.5f, 180}, Case{1.5f, 0}, Case{-0.5f, 0}}) {
    tractor.speedForTest = c.speed;
    frame();
    EXPECT_EQ(camera.Rotation, c.rotation) << "at speed " << c.speed;
  }

  camera.RotateCam();
  // The height is set to zero in both positions so that only the turn about the vertical axis is
  // measured. The sign is dropped below, so either direction of orbit passes.
  const glm::vec3 before = camera.transform().position();
  seconds(1);
  const float turned = engine::signedAngle(glm::vec3(before.x, 0, before.z),
                                           glm::vec3(camera.transform().position().x, 0, camera.transform().position().z),
                                           engine::kUp);
  EXPECT_NEAR(std::fabs(turned), 50, 0.5) << "50 degrees a second about the vehicle";
}

using Arrows = GameplayTest;

TEST_F(Arrows, TheDirectionArrowHoversOverTheGoalAndTheVehicleArrowFacesIt) {
  engine::Object& arrowObject = world.createObject("DirectionalArrow");
  auto& arrow = arrowObject.addComponent<DirectionalArrow>();
  auto& animator = arrowObject.addComponent<engine::Animator>();
  arrow.animator = &animator;
  engine::Object& goal = point("Goal", {10, 0, 10}, {0, 45, 0});

  // SetTarget is given the world and no arrow, so it has to find the arrow itself; the instance
  // check shows that it kept what it found.
  DirectionalArrow::SetTarget(world, &goal.transform(), false);
  EXPECT_EQ(DirectionalArrow::instance.get(), &arrow);
  // The arrow is placed 2 units above the goal, at (10, 2, 10) for a goal at (10, 0, 10).
  EXPECT_NEAR(glm::distance(arrowObject.transform().position(), glm::vec3(10, 2, 10)), 0, 1e-4);
  EXPECT_NEAR(arrowObject.transform().eulerAngles().y, 45, 1e-3) << "takes the goal's rotation";
  EXPECT_FALSE(animator.enabled());
  // The last argument switches the animator. It is tried with false first, because the animator
  // starts enabled and true alone would prove nothing.
  DirectionalArrow::SetTarget(world, &goal.transform(), true);
  EXPECT_TRUE(animator.enabled());
  frame();
  EXPECT_NEAR(arrowObject.transform().forward().y, -1, 1e-4) << "points down at the goal";
  goal.transform().setPosition({10, 0, 14});
  frame();
  EXPECT_NEAR(glm::distance(arrowObject.transform().position(), glm::vec3(10, 2, 10)), 0, 1e-4) << "stays where it was put";
  // The arrow is at (10, 2, 10) and the goal now at (10, 0, 14), so the direction between them is
  // (0, -2, 4) before it is normalized. Position is fixed by SetTarget; only the facing is renewed
  // each frame.
  EXPECT_NEAR(glm::distance(arrowObject.transform().forward(), glm::normalize(glm::vec3(0, -2, 4))), 0, 1e-4)
      << "and keeps facing the goal as it moves";

  engine::Object& car = world.createObject("Car");
  auto& pointer = world.createObject("Arrow", &car.transform()).addComponent<Arrow>();
  pointer.SetTarget(&goal.transform());
  // The goal moves after it was handed over, so the arrow must read the live transform. From the
  // origin a goal at (-10, 0, 0) lies straight along negative x.
  goal.transform().setPosition({-10, 0, 0});
  frame();
  EXPECT_NEAR(glm::distance(pointer.transform().forward(), glm::vec3(-1, 0, 0)), 0, 1e-4) << "follows a moving goal";
}

TEST_F(Arrows, AfterASceneLoadTheNewScenesArrowIsFound) {
  // The registered scene builds its own arrow. The static instance still refers to the old scene's
  // arrow when the load begins, so SetTarget must notice that it is gone and search again.
  world.registerScene("WithArrow", [](engine::World& w) { w.createObject("NewArrow").addComponent<DirectionalArrow>(); });
  engine::Object& goal = point("Goal", {1, 0, 1});
  world.createObject("OldArrow").addComponent<DirectionalArrow>();
  DirectionalArrow::SetTarget(world, &goal.transform(), true);
  ASSERT_EQ(DirectionalArrow::instance->object().name(), "OldArrow");
  world.loadScene("WithArrow");
  frame();
  engine::Object& newGoal = point("NewGoal", {3, 0, 3});
  DirectionalArrow::SetTarget(world, &newGoal.transform(), true);
  EXPECT_EQ(DirectionalArrow::instance->object().name(), "NewArrow");
}

using Trailer = GameplayTest;

TEST_F(Trailer, ShowingALoadIgnoresIndexesItDoesNotHave) {
  engine::Object* trailer = engine::spawnTemplate(world, "Trailer");
  ASSERT_TRUE(trailer);
  kr_Kipper& kipper = *trailer->getComponent<kr_Kipper>();
  engine::LogCapture log;
  // One index lies past the end and one below zero. Both calls must leave matIndex at 0, since a
  // stored bad index would be used by later work on the load.
  kipper.SetMaterial(kr_Kipper::typesEnum::Count, 5, true);
  kipper.SetMaterial(kr_Kipper::typesEnum::Scale, -1, true);
  EXPECT_TRUE(log.contains("no Count load at index 5", engine::LogLevel::Error));
  EXPECT_EQ(kipper.materialTypes, kr_Kipper::typesEnum::Scale);
  EXPECT_EQ(kipper.matIndex, 0);

  // With the last argument false the parent of the load is switched on but its pieces stay off,
  // which is how an empty load of a given kind is set up.
  kipper.SetMaterial(kr_Kipper::typesEnum::Count, 1, false);
  const auto& load = kipper.countMaterials[1];
  EXPECT_TRUE(load.parentTransfom->activeSelf()) << "the load is shown";
  ASSERT_EQ(load.carryObjects.size(), 2u);
  EXPECT_FALSE(load.carryObjects[0]->activeSelf()) << "but not filled";

  int lost = 0;
  // The first event fires with nobody listening and must pass quietly. Only the second reaches the
  // joined callback, so the count is 1 and not 2.
  kipper.MaterialTriggerEvent();
  kipper.CounterAction.join([&] { ++lost; });
  kipper.MaterialTriggerEvent();
  EXPECT_EQ(lost, 1);
}

// Builds two fields of three tiles, each with a ground plane of two parts, so a test can tell work
// on the first field from work on the second.
class FieldsTest : public GameplayTest {
 protected:
  FieldsTest() {
    // The y scale of 0.5 is the start of a sum checked later: growth adds 6 and gives 6.5. The Ear
    // child carries the renderer whose colour shows ripeness, so it must stay the first child.
    assets.write("templates/Wheat.json", R"({"name": "Wheat", "transform": {"scale": {"x": 1, "y": 0.5, "z": 1}},
      "children": [{"name": "Ear", "components": [{"type": "MeshRenderer", "fields": {"shape": "box"}}]}]})");
    assets.write("templates/Stubble.json", R"({"name": "Stubble"})");
    manager = &world.createObject("Fields").addComponent<FieldsManager>();
    for (int f = 0; f < 2; ++f) {
      engine::Object& field = world.createObject("Field" + std::to_string(f));
      auto& tiles = field.addComponent<CreateField>();
      for (int t = 0; t < 3; ++t) {
        engine::Object& tile = world.createObject("Tile" + std::to_string(t), &field.transform());
        auto& m = tile.addComponent<MainTile>();
        m.PlantsType = {{"Wheat"}};
        m.thrashObjects = {{"Stubble"}};
        m.ParentID = f;
        tiles.allTiles.emplace_back(&tile);
      }
      engine::Object& plane = world.createObject("Ground" + std::to_string(f));
      for (int s = 0; s < 2; ++s) {
        engine::Object& part = world.createObject("Part" + std::to_string(s), &plane.transform());
        part.addComponent<engine::MeshRenderer>().meshShape = engine::MeshShape::plane(4, 4, 2, 2);
        // The surfaces are stored field by field: indexes 0 and 1 belong to the first field, 2 and
        // 3 to the second.
        surfaces.push_back(&part.addComponent<kr_Surface>());
      }
      manager->ActiveFields.emplace_back(&field);
      manager->ActiveFieldsPlanes.emplace_back(&plane);
    }
    // The level start reaches the fields through this reference, so it must be set before a test
    // calls begin.
    gm->fieldManager = manager;
  }

  // A mesh without colours of its own reads as white, which here means untouched ground. Only the
  // first vertex is sampled, so a surface is taken to be painted in one colour.
  glm::vec4 colourOf(kr_Surface* surface) {
    auto* renderer = surface->getComponent<engine::MeshRenderer>();
    const auto& colours = renderer->mesh()->effectiveColours();
    return colours.empty() ? glm::vec4(1) : colours.front();
  }
  std::vector<MainTile*> tilesOf(int field) {
    std::vector<MainTile*> out;
    for (auto& t : manager->ActiveFields[static_cast<std::size_t>(field)]->getComponent<CreateField>()->allTiles)
      out.push_back(t->getComponent<MainTile>());
    return out;
  }

  FieldsManager* manager = nullptr;
  std::vector<kr_Surface*> surfaces;
};

// One row ties a stored level number to the state its first field must have. White ground in a row
// means that the level start left the ground alone, as the reader of colours above returns white
// for an unpainted mesh.
struct FieldStage {
  const char* what;
  int level;  // stored, 1-based
  glm::vec4 ground;
  bool ripe, stubble;
};

class FieldLevels : public FieldsTest, public testing::WithParamInterface<FieldStage> {};

TEST_P(FieldLevels, StartWithTheirFirstFieldPrepared) {
  const FieldStage& c = GetParam();
  // All twenty levels are the same, so any difference between the rows comes from the level number
  // alone and not from level data.
  begin(std::vector<LevelProperty>(20, levelOf({checkpoint({0, 0, 9}, true)})), c.level);
  EXPECT_EQ(colourOf(surfaces[0]), c.ground);
  EXPECT_EQ(colourOf(surfaces[1]), c.ground);
  EXPECT_EQ(colourOf(surfaces[2]), glm::vec4(1)) << "the second field is left alone";
  for (MainTile* tile : tilesOf(0)) {
    EXPECT_EQ(tile->isRiped, c.ripe);
    EXPECT_FALSE(tile->isGrow);
    // Temp is tested first because a tile without a plant has none; its name may only be read when
    // it exists. For a row without stubble, an empty Temp and a Temp with another name both pass.
    EXPECT_EQ(tile->Temp && tile->Temp->name() == "Stubble", c.stubble);
    if (c.ripe) {
      ASSERT_TRUE(tile->Temp);
      EXPECT_EQ(tile->Temp->transform().localScale().y, 6.5f) << "grown by 6 at once";
      auto* ear = tile->Temp->transform().child(0)->object().getComponent<engine::MeshRenderer>();
      // The colour is compared exactly, so the expected value is written as the same divisions by
      // 255 and not as rounded decimals.
      EXPECT_EQ(ear->material().colour, glm::vec4(1, 235.0f / 255.0f, 4.0f / 255.0f, 1)) << "yellow";
      EXPECT_EQ(tile->ProductNames, ProductNames::Wheat);
    }
  }
  for (MainTile* tile : tilesOf(1)) EXPECT_FALSE(tile->Temp);
}

// The test names are made from the level number, and names within a suite must be unique, so two
// rows may not share a level.
INSTANTIATE_TEST_SUITE_P(Stages, FieldLevels,
                         testing::Values(FieldStage{"harvested: stubble on bare ground", 1, {0, 0, 0, 0}, false, true},
                                         FieldStage{"ploughed ground, tiles untouched", 6, {1, 0, 0, 0}, false, false},
                                         FieldStage{"seeded ground", 18, {0, 1, 0, 0}, false, false},
                                         FieldStage{"ripe crops, the ground as it was", 11, {1, 1, 1, 1}, true, false}),
                         [](const testing::TestParamInfo<FieldStage>& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(FieldsTest, AManagerWithoutFieldsDoesNothing) {
  // This manager has empty lists of fields and planes. Each stage must check for that before it
  // takes the first field.
  FieldsManager& empty = world.createObject("NoFields").addComponent<FieldsManager>();
  EXPECT_NO_FATAL_FAILURE(empty.FullyHarvertedField());
  EXPECT_NO_FATAL_FAILURE(empty.FullyGrownField());
  EXPECT_NO_FATAL_FAILURE(empty.FullyPloughField());
  EXPECT_TRUE(empty.WorkingFieldTexturers.empty());
}

using Audio = GameplayTest;

TEST_F(Audio, TheControllerComesFromItsTemplateOnceAndOutlivesTheScene) {
  // Instance only reads the stored reference, while instance(world) creates the controller on
  // demand. The assertion makes sure that the next line really starts with none.
  ASSERT_FALSE(AudioController::Instance);
  AudioController* audio = AudioController::instance(world);
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->object().name(), "AudioController");
  EXPECT_EQ(AudioController::instance(world), audio);
  audio->PlayOnButtonClick();
  EXPECT_TRUE(audio->ButtonClick->isPlaying());

  // The extra copy is spawned directly, past the accessor, to show that the controller itself
  // guards against a second one. It is already inactive when spawning returns, with no frame in
  // between.
  engine::Object* copy = engine::spawnTemplate(world, "AudioController");
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->activeSelf()) << "a second copy removes itself";
  world.loadScene("Menu");
  frame();
  EXPECT_EQ(AudioController::instance(world), audio) << "kept across the scene load";
}

}  // namespace
}  // namespace gameplaytest
