// The store's presentation: the camera's glide, the colour switcher's two cases, and the vehicle
// presenter placing and painting the chosen model.

#include "game/store/PlayerSelect.h"
#include "game/store/StoreCamera.h"
#include "game/store/StoreColorSwicter.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/persist/MemorySettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "game/store/StoreComponents.h"

#include <gtest/gtest.h>

namespace {

using namespace StoredKeys;

// Gives each test a world whose components reach the settings through the store subsystem and the
// files through the asset library. The assets directory is temporary, so a test writes the
// templates or pictures it needs before running a frame.
class Presentation : public ::testing::Test {
 protected:
  Presentation() {
    // The templates written below name their components as text, such as "MeshRenderer", so the
    // library has to know the types before it can build them.
    engine::registerEngineComponents(library.components());
    registerStoreComponents(library.components());
    world.addSubsystem(store);
    world.addSubsystem(library);
  }
  void frame(int n = 1) { world.runFrames(n, 1.0 / 60); }

  gameplaytest::TempAssets assets;
  engine::MemorySettings settings;
  Store store{settings};
  engine::AssetLibrary library{assets.dir()};
  // Declared last and so destroyed first: the objects in the world go while the settings, the
  // store and the library they use still exist.
  engine::World world;
};

TEST_F(Presentation, TheStoreCameraCoversAFixedShareOfWhatIsLeftEachFrameAndRestsOnArrival) {
  auto& cam = world.createObject("Camera").addComponent<StoreCamera>();
  engine::Object& goal = world.createObject("View");
  goal.transform().setPosition({0, 0, 10});
  goal.transform().setEulerAngles({0, 350, 0});
  // From 10 to 350 degrees the short way is 20 degrees down through 0, not 340 up.
  cam.transform().setEulerAngles({0, 10, 0});

  frame();
  EXPECT_EQ(cam.transform().position(), glm::vec3(0)) << "no target, no move";
  cam.target = &goal;
  frame();
  // A sixtieth of a second: 4/60 of the 10 m, and 40/60 of the 20 degrees, turning down past 0.
  EXPECT_NEAR(cam.transform().position().z, 10.f * 4 / 60, 1e-4f);
  // The turn is 20 × 40/60 = 13.33 degrees, which takes 10 to -3.33, read back as 356.67.
  EXPECT_NEAR(cam.transform().eulerAngles().y, 360 - 20.f * 40 / 60 + 10, 1e-3f);
  // The distance is the one measured before the frame's move: still 10, although the camera is
  // already 0.67 m along.
  EXPECT_FLOAT_EQ(cam.distance, 10);

  // Covering 4/60 of the rest each frame never quite arrives: after these frames about 0.00001 m
  // would be left. The exact comparison therefore holds only if the camera takes over the goal's
  // position once it is close.
  frame(200);
  EXPECT_EQ(cam.transform().position(), goal.transform().position()) << "it takes the pose exactly at the end";
  EXPECT_LT(engine::angle(cam.transform().rotation(), goal.transform().rotation()), 1e-3f);
  frame();
  EXPECT_EQ(cam.transform().position(), goal.transform().position());
}

TEST_F(Presentation, TheColourSwitcherShowsTheSelectedColourOrPastTheColoursItsPicture) {
  std::filesystem::create_directories(assets.dir() / "textures");
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(engine::Texture(1, 1, {i / 6.f, 0, 0, 1}).savePng((assets.dir() / "textures" / ("t" + std::to_string(i) + ".png")).string()));
  }
  const std::vector<engine::Color> colours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  struct Case {
    int selected;
    std::optional<glm::vec4> colour;  // on the shared material, or unchanged
    const char* picture;              // on the own copy, or none
  };
  // With three colours and six pictures, 0 to 2 select a colour and 3 to 5 a picture. The picture
  // is looked up with the same number, not counted on from the last colour, so 5 shows t5. Numbers
  // outside both lists, here 6 and -1, change nothing.
  const Case cases[] = {{2, glm::vec4(0, 0, 1, 1), nullptr}, {5, std::nullopt, "textures/t5.png"}, {6, std::nullopt, nullptr},
                        {-1, std::nullopt, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    SelectedPlayer(0).set(settings, c.selected);
    engine::Object& o = world.createObject("Flag");
    auto& shown = o.addComponent<engine::MeshRenderer>();
    shown.meshShape = engine::MeshShape::box({1, 1, 1});
    // A new material for each case starts out white, so a colour set by an earlier case cannot
    // pass for this one's.
    auto shared = std::make_shared<engine::Material>();
    shown.setSharedMaterial(shared);
    // A second mesh on the same material shows that the colour is written into the shared material
    // itself, not into a replacement for one mesh.
    auto& other = world.createObject("Other").addComponent<engine::MeshRenderer>();
    other.setSharedMaterial(shared);
    auto& switcher = o.addComponent<StoreColorSwicter>();
    switcher.colors = colours;
    for (int i = 0; i < 6; ++i) switcher.textures.push_back({"textures/t" + std::to_string(i) + ".png"});
    frame();
    EXPECT_EQ(shared->colour, c.colour.value_or(glm::vec4(1))) << "everything on the shared material changes";
    EXPECT_EQ(other.sharedMaterial()->colour, shared->colour);
    if (c.picture) {
      ASSERT_TRUE(shown.material().texture);
      EXPECT_EQ(shown.material().texture->name, c.picture);
      EXPECT_FALSE(shared->texture) << "the picture goes on the mesh's own copy";
    } else {
      EXPECT_FALSE(shown.material().texture);
    }
  }
}

TEST_F(Presentation, ThePresenterPlacesTheChosenModelInItsStoredColour) {
  for (int m = 0; m < 3; ++m) {
    // Each template is a root with one child, Shell, whose box has two grey materials, so a
    // changed colour also tells which slot was painted.
    assets.write("templates/Model" + std::to_string(m) + ".json", R"({"name": "Model)" + std::to_string(m) + R"(", "children": [
      {"name": "Shell", "components": [{"type": "MeshRenderer", "fields": {"shape": "box",
        "materials": [{"colour": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1}}, {"colour": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1}}]}}]}]})");
  }
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    int playCar, colour;
    const char* model;  // null: nothing placed
    glm::vec4 first, second;
    const char* logged;  // a line of the log, or null for none
  };
  // Model 2 is painted on its second material, models 0 and 1 on their first. Code 9 matches no
  // colour, so both stay grey though the code is still logged. Index 3 lies past the three models,
  // so nothing is placed.
  const Case cases[] = {
      {2, 1, "Model2", grey, {0.7294118f, 0.13333334f, 0.13333334f, 1}, nullptr},
      {0, 4, "Model0", {0, 0.45490196f, 0, 1}, grey, "绿色的拖拉机"},
      {1, 1, "Model1", {0.7294118f, 0.13333334f, 0.13333334f, 1}, grey, "红色的拖拉机 Shell"},
      {1, 9, "Model1", grey, grey, "9"},
      {3, 1, nullptr, grey, grey, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playCar);
    PlayCar().set(settings, c.playCar);
    ColorStore().set(settings, c.colour);
    engine::Object& vehicle = world.createObject("Vehicle");
    engine::Object& body = world.createObject("Body", &vehicle.transform());
    // An existing child of the parent makes the placing visible: the model must come after it as
    // child 1, and the count stays at 1 when no model is placed.
    world.createObject("Seat", &body.transform());
    auto& presenter = vehicle.addComponent<PlayerSelect>();
    presenter.Tractorfbx = {{"Model0"}, {"Model1"}, {"Model2"}};
    presenter.parent = &body;
    // Opened before the frame in which the presenter starts, and anew for each case, so a line
    // logged for an earlier vehicle cannot satisfy the check.
    engine::LogCapture log;
    frame();
    // The stored index is taken over even when it is out of range, as with 3.
    EXPECT_EQ(presenter.CatagoryIndex, c.playCar);
    if (!c.model) {
      EXPECT_EQ(presenter.model(), nullptr);
      EXPECT_EQ(body.transform().childCount(), 1u);
      continue;
    }
    ASSERT_TRUE(presenter.model());
    EXPECT_EQ(presenter.model()->name(), c.model);
    EXPECT_EQ(body.transform().child(1), &presenter.model()->transform()) << "placed after the parent's other child";
    auto* shell = presenter.model()->transform().child(0)->object().getComponent<engine::MeshRenderer>();
    EXPECT_EQ(shell->materials()[0]->colour, c.first);
    EXPECT_EQ(shell->materials()[1]->colour, c.second);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged, engine::LogLevel::Info)) << c.logged;
      EXPECT_TRUE(log.contains(std::to_string(c.colour), engine::LogLevel::Info)) << "the code goes to the log too";
    } else {
      // The word means "tractor" and occurs in both the red and the green line, so one search
      // rules out either.
      EXPECT_FALSE(log.contains("拖拉机")) << "model 2 writes nothing";
    }
  }
}

}  // namespace
