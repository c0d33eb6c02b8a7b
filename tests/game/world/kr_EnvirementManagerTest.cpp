// The scenery switch: what the snowy and the forest landscape show and hide each frame, the
// textures and tint they give the shared road and verge materials, and the sky they keep.

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/world/kr_EnvirementManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EnvirementTest : public ::testing::Test {
 protected:
  // The sky settings exist before a landscape is made, so the tests can read from `look` which sky
  // material it was given.
  EnvirementTest() {
    world.addSubsystem(library);
    look = &world.createObject("Sky").addComponent<engine::RenderSettings>();
  }

  engine::MeshRenderer& renderer(const std::string& name) {
    return world.createObject(name).addComponent<engine::MeshRenderer>();
  }

  /// A landscape as a scene file sets it up: the falling snow on, both sets of objects off.
  kr_EnvirementManager& landscape(kr_EName name, const std::string& snowTexture = "textures/Snow.png") {
    // The fields are filled in only after `addComponent`, so the batch stays open until the return
    // and covers both creation and wiring. The missing texture test relies on the component having
    // looked up its textures by the time this function has returned.
    engine::World::Batch batch(world);
    snowFall = &world.createObject("SnowFall");
    snowThings = &world.createObject("SnowThings");
    // These starting states make the switch visible: a snowy landscape has to turn this set on,
    // and a forest one has to turn the falling snow off and its own set on.
    snowThings->setActive(false);
    forestThings = &world.createObject("ForestThings");
    forestThings->setActive(false);
    road = &renderer("Road");
    road2 = &renderer("Crossing");
    verge = &renderer("Verge");
    auto& m = world.createObject("Landscape").addComponent<kr_EnvirementManager>();
    m.EnvirementName = name;
    m.SnowSkyBox.settings.shader = "sky";
    m.SnowSkyBox.texture = {"textures/SnowSky.png"};
    m.Road.renderers = {road, road2};
    m.RoadSides.renderers = {verge};
    // In the snowy landscape this texture goes on the verge, not the road. It is a parameter so
    // that a test can name a file that does not exist.
    m.SnowTexture = {snowTexture};
    m.SnowRoadTexture = {"textures/SnowRoad.png"};
    m.ForestRoadTexture = {"textures/ForestRoad.png"};
    m.ForestSideTexture = {"textures/ForestSide.png"};
    m.SnowFall = snowFall;
    m.SnowEnvirementEelemets = snowThings;
    m.ForestEnvirementElements = forestThings;
    return m;
  }

  // Turns a null texture into a readable word, so a comparison fails with a message instead of a
  // crash.
  static std::string textureOf(const engine::Material& m) { return m.texture ? m.texture->name : "none"; }

  engine::AssetLibrary library;
  engine::World world;
  // `look` is set once by the constructor. The pointers below it are overwritten by each
  // `landscape()` call and so refer to the newest set of objects.
  engine::RenderSettings* look = nullptr;
  engine::Object* snowFall = nullptr;
  engine::Object* snowThings = nullptr;
  engine::Object* forestThings = nullptr;
  engine::MeshRenderer* road = nullptr;
  engine::MeshRenderer* road2 = nullptr;
  engine::MeshRenderer* verge = nullptr;
};

TEST_F(EnvirementTest, EachLandscapeDressesTheRoadAndShowsItsOwnThings) {
  struct Case {
    kr_EName name;
    const char* roadTexture;
    float grey;
    const char* vergeTexture;
    bool snowFalls, snowThingsShown, forestThingsShown;
  };
  // The cases run in one world, the forest after the snow, so the second starts with the first
  // one's objects still there.
  for (const Case& c : {Case{kr_EName::Snow, "textures/SnowRoad.png", 0.55f, "textures/Snow.png", true, true, false},
                        Case{kr_EName::Forest, "textures/ForestRoad.png", 0.4f, "textures/ForestSide.png", false,
                             false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.name));
    kr_EnvirementManager& m = landscape(c.name);
    // A single frame must be enough to apply textures, tint, visibility and sky.
    world.frame(1.0 / 60);
    // One material for every road renderer, so the change shows on all of them.
    EXPECT_EQ(road->sharedMaterial(), m.Road.material);
    EXPECT_EQ(road2->sharedMaterial(), m.Road.material);
    EXPECT_EQ(verge->sharedMaterial(), m.RoadSides.material);
    EXPECT_EQ(textureOf(*m.Road.material), c.roadTexture);
    EXPECT_EQ(m.Road.material->colour, glm::vec4(c.grey, c.grey, c.grey, 1));
    EXPECT_EQ(textureOf(*m.RoadSides.material), c.vergeTexture);
    EXPECT_EQ(snowFall->activeSelf(), c.snowFalls);
    EXPECT_EQ(snowThings->activeSelf(), c.snowThingsShown);
    EXPECT_EQ(forestThings->activeSelf(), c.forestThingsShown);
    // The snowy sky in both landscapes.
    EXPECT_EQ(look->skyMaterial(), m.SnowSkyBox.material);
    EXPECT_EQ(textureOf(*look->skyMaterial()), "textures/SnowSky.png");

    // Whatever switches the falling snow, the landscape puts it back the next frame.
    snowFall->setActive(!c.snowFalls);
    world.frame(1.0 / 60);
    EXPECT_EQ(snowFall->activeSelf(), c.snowFalls);
    // The world is not reset between cases. Switching this landscape off keeps it from working
    // alongside the next one, which shares the same render settings.
    m.object().setActive(false);
  }
}

TEST_F(EnvirementTest, HidingTheSnowAndRemovingTheSwitch) {
  kr_EnvirementManager& m = landscape(kr_EName::Forest);
  world.frame(1.0 / 60);
  // The forest frame has already hidden the snow, so it is shown again by hand. No frame runs
  // before the check, which leaves `hideSnowEniverment()` as the only thing that can have hidden
  // it.
  snowFall->setActive(true);
  m.hideSnowEniverment();
  EXPECT_FALSE(snowFall->activeSelf());

  // Capturing starts only here, so the message must come from disabling the component and not from
  // its setup.
  engine::LogCapture log;
  m.setEnabled(false);
  EXPECT_TRUE(log.contains("script was removed"));
}

TEST_F(EnvirementTest, AMissingTextureIsReportedAndDrawsPlain) {
  // The capture has to be open before `landscape()`, because the error is expected during setup,
  // before a frame has run.
  engine::LogCapture log;
  kr_EnvirementManager& m = landscape(kr_EName::Snow, "textures/NoSuchSnow.png");
  EXPECT_TRUE(log.contains("textures/NoSuchSnow.png", engine::LogLevel::Error));
  world.frame(1.0 / 60);
  // One missing texture leaves only its own material plain; the road still gets its snowy texture.
  EXPECT_EQ(m.RoadSides.material->texture, nullptr);
  EXPECT_EQ(textureOf(*m.Road.material), "textures/SnowRoad.png");
}

}  // namespace
