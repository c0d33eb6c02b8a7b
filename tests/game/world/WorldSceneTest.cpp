// The world's templates and its sandbox scene as shipped: they load without a problem and carry
// what the components need (a track for the train, walking points for every animal, the
// landscape's renderers and objects).

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/AnimalController.h"
#include "game/world/TrainMovement.h"
#include "game/world/WPoint.h"
#include "game/world/WorldComponents.h"
#include "game/world/kr_EnvirementManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class WorldScene : public ::testing::Test {
 protected:
  // Both registrations run before a test body, because a loader can only build component types
  // that the library's registry already knows.
  WorldScene() {
    engine::registerEngineComponents(library.components());
    registerWorldComponents(library.components());
    world.addSubsystem(library);
  }

  // Declaration order matters: the library is built before the world it is handed to and destroyed
  // after it, and the physics needs a finished world to attach to.
  engine::AssetLibrary library;
  engine::World world;
  engine::PhysicsWorld physics{world};
};

TEST_F(WorldScene, TemplatesLoadWithoutProblems) {
  std::map<std::string, engine::Object*> made;
  for (const char* name : {"Train", "Cow", "Sheep", "Balloon", "Sleeper", "Waypoint"}) {
    SCOPED_TRACE(name);
    // A fresh loader for each name keeps `errors()` to the problems of that one template.
    engine::SceneLoader loader(world, library);
    made[name] = loader.loadTemplate(name);
    EXPECT_TRUE(made[name]);
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
  }
  // A failed load leaves a null entry in the map, so the test stops here rather than dereference
  // it below.
  ASSERT_TRUE(made["Waypoint"] && made["Train"]);
  EXPECT_TRUE(made["Waypoint"]->getComponent<WPoint>());
  const TrainMovement* train = made["Train"]->getComponent<TrainMovement>();
  ASSERT_TRUE(train);
  EXPECT_FALSE(train->TrainParts.empty());
  for (const TrainPart& car : train->TrainParts) {
    // A part reference must lead into this very copy of the train. One that still pointed at
    // another object would be non-null and yet fail here.
    EXPECT_TRUE(car.Part && car.Part->transform().isChildOf(made["Train"]->transform())) << "a car of its own copy";
  }
}

TEST_F(WorldScene, TheSandboxIsWiredForItsMovers) {
  engine::SceneLoader loader(world, library);
  loader.loadScene("WorldSandbox");
  for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();

  TrainMovement* train = world.findFirst<TrainMovement>();
  ASSERT_TRUE(train);
  // The exact counts tie this test to the shipped scene: adding a waypoint or a car there means
  // changing the number here.
  EXPECT_EQ(train->waypoints.size(), 8u);
  for (const auto& p : train->waypoints) EXPECT_TRUE(p);
  EXPECT_EQ(train->TrainParts.size(), 3u);

  const auto animals = world.findAll<AnimalController>();
  EXPECT_GE(animals.size(), 2u);
  for (AnimalController* a : animals) {
    EXPECT_EQ(a->object().tag(), "Cow") << a->object().path();
    // An animal without its waypoint holder ends the whole test, since the next line reads through
    // that pointer. The path in the message tells which animal it was.
    ASSERT_TRUE(a->WayPointMananger) << a->object().path();
    EXPECT_GT(a->WayPointMananger->transform().childCount(), 0u);
    EXPECT_TRUE(a->anim && a->anim->hasParameter("Speed"));
  }

  kr_EnvirementManager* landscape = world.findFirst<kr_EnvirementManager>();
  ASSERT_TRUE(landscape);
  EXPECT_TRUE(landscape->SnowFall && landscape->SnowEnvirementEelemets && landscape->ForestEnvirementElements);
  for (const kr_EnvirementManager::SharedMaterial* m : {&landscape->Road, &landscape->RoadSides}) {
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(m->renderers.empty());
    // Compares identity, not looks: the renderers must hold the very material that the landscape
    // changes, or a switch would not show on them.
    for (const auto& r : m->renderers) EXPECT_TRUE(r && r->sharedMaterial() == m->material);
  }
  for (const auto* tex : {&landscape->SnowTexture, &landscape->SnowRoadTexture, &landscape->ForestRoadTexture,
                          &landscape->ForestSideTexture, &landscape->SnowSkyBox.texture}) {
    EXPECT_FALSE(tex->empty());
  }
}

}  // namespace
