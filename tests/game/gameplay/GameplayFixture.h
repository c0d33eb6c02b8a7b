#pragma once
// A gameplay scene built in code: a world with a memory store, an advert fake, input, and an
// asset folder of its own holding small templates (a tractor, a tipping trailer, the checkpoint
// marker). The controller's panels are plain objects, each with a Text on its first child where
// the controller writes one. Levels are set up by each test, then `begin()` runs the scene's
// first frame.
//
// Frames are a quarter second long, so game time stays exact: four frames are one second.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/persist/MemorySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cargo/CargoComponents.h"
#include "game/cargo/kr_Kipper.h"
#include "game/fields/FieldsComponents.h"
#include "game/gameplay/FinishPoint.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/input/DrivableVehicle.h"
#include "game/menu/MenuComponents.h"
#include "game/menu/MenuManager.h"
#include "game/navigation/NavigationComponents.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "game/vehicles/VehiclesComponents.h"
#include "game/vehicles/kr_VehicleCamera.h"
#include "packages/adverts/FakeAdService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace gameplaytest {

/// The game's drivable vehicle with a speed the test sets (the camera's reverse swing reads it).
class TestVehicle : public DrivableVehicle {
 public:
  float speed() const override { return speedForTest; }
  float speedForTest = 0;
};

/// An asset folder that lives as long as the test.
class TempAssets {
 public:
  TempAssets() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("furrow-gameplay-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_ / "templates");
    std::filesystem::create_directories(dir_ / "scenes");
  }
  ~TempAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(dir_ / relative) << text;
  }

 private:
  std::filesystem::path dir_;
};

// Vehicle indices of the fixture's `vehciles`.
inline constexpr int kTractor = 0;
inline constexpr int kTrailer = 1;
/// A second tractor that a checkpoint can bring (index 0 means "nothing").
inline constexpr int kExtraTractor = 2;

inline std::string trailerTemplate() {
  // One heap load (Scale 0) and five counted loads (Count 0..4) of two pieces each, all hidden.
  std::string counts, children;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Load" + std::to_string(i);
    counts += std::string(i ? "," : "") + R"({"name": "Sacks", "parentTransfom": "Trailer/)" + name + R"("})";
    children += R"(,{"name": ")" + name + R"(", "active": false, "children": [{"name": "A", "active": false}, {"name": "B", "active": false}]})";
  }
  return R"({"name": "Trailer", "components": [{"type": "kr_Kipper", "fields": {
             "scaleMaterials": [{"name": "Grain", "parentTransfom": "Trailer/Heap"}],
             "countMaterials": [)" +
         counts + R"(]}}],
    "children": [{"name": "Heap", "active": false, "transform": {"scale": {"x": 1, "y": 0.2, "z": 1}}})" +
         children + "]}";
}

inline std::string audioTemplate() {
  return R"({"name": "AudioController",
    "components": [{"type": "AudioController", "fields": {"ButtonClick": "AudioController/Click:AudioSource",
                                                          "celebaration": "AudioController/Celebration:AudioSource"}}],
    "children": [{"name": "Click", "components": [{"type": "AudioSource", "fields": {"clip": "click", "playOnEnable": false}}]},
                 {"name": "Celebration", "components": [{"type": "AudioSource", "fields": {"clip": "celebration", "playOnEnable": false}}]}]})";
}

class GameplayTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.25;

  GameplayTest() {
    assets.write("templates/Marker.json", R"({"name": "Marker", "components": [{"type": "FinishPoint"}]})");
    assets.write("templates/Tractor.json", R"({"name": "Tractor", "tag": "Vehicle",
      "components": [{"type": "RigidBody"}, {"type": "TestVehicle"},
                     {"type": "CameraViews", "fields": {"CamViews": [{"distance": 8, "height": 3}, {"distance": 12, "height": 6}]}}],
      "children": [{"name": "Arrow", "components": [{"type": "Arrow"}]}]})");
    assets.write("templates/Trailer.json", trailerTemplate());
    assets.write("templates/AudioController.json", audioTemplate());

    engine::registerEngineComponents(library.components());
    registerGameplayComponents(library.components());
    registerCargoComponents(library.components());
    registerFieldsComponents(library.components());
    registerVehiclesComponents(library.components());
    registerNavigationComponents(library.components());
    registerMenuComponents(library.components());
    library.components().registerComponent<TestVehicle>("TestVehicle");
    library.components().registerComponent<engine::RigidBody>("RigidBody");
    library.components().registerComponent<engine::BoxCollider>("BoxCollider");
    // No ground here: without gravity the vehicles stay where the level puts them.
    physics.setGravity(glm::vec3(0));
    world.addSubsystem(store);
    world.addSubsystem(library);
    world.addSubsystem(audio);
    world.registerScene("Menu", [](engine::World& w) { w.createObject("MenuRoot"); });
    world.registerScene("Gameplay", [](engine::World& w) { w.createObject("GameplayRoot"); });
    MenuManager::WeatherType = WeatherType::Sunny;

    // The advert service lives on an object kept across scene loads, as the app's does.
    ads = &world.createObject("Ads").addComponent<adverts::FakeAdService>();
    world.keepOnLoad(ads->object());
    buildScene();
  }

  /// The scene's objects: a camera, the canvas with the panels, and the controller. A second
  /// call replaces the ones made before.
  void buildScene() {
    // Switched off first, so the replaced controller hears nothing more before it goes.
    for (auto& root : built_) {
      if (!root) continue;
      root->setActive(false);
      world.destroy(*root);
    }
    built_.clear();
    // The camera comes first, so its own start (with no target yet) runs before the level
    // points it at the vehicle.
    auto& camera = world.createObject("Camera").addComponent<kr_VehicleCamera>();
    engine::Object& canvas = world.createObject("Canvas");
    gm = &world.createObject("GameManager").addComponent<GameManager>();
    built_ = {&camera.object(), &canvas, &gm->object()};
    gm->vehicleCamera = &camera;
    gm->GamePlayPanel = &panel(canvas, "GamePlay");
    gm->PausePanel = &panel(canvas, "Pause");
    gm->levelDescriptionPanel = &panel(canvas, "Description");
    gm->levelCompletePanel = &panel(canvas, "Complete");
    gm->levelFailedPanel = &panel(canvas, "Failed");
    gm->loadingPanel = &panel(canvas, "Loading");
    gm->BackGroundPanel = &panel(canvas, "BackGround");
    engine::Object& bar = world.createObject("Progress", &gm->GamePlayPanel->transform());
    world.createObject("Fill", &bar.transform()).addComponent<engine::Image>().type = engine::Image::Type::Filled;
    barText = &world.createObject("Label", &bar.transform()).addComponent<engine::Text>();
    gm->progressbar = &bar;
    gm->TimerText = &world.createObject("Timer", &gm->GamePlayPanel->transform()).addComponent<engine::Text>();
    gm->TotalCash = &world.createObject("Cash", &gm->GamePlayPanel->transform()).addComponent<engine::Text>();
    gm->FinishPoint = {"Marker"};
    gm->vehciles = {{"Tractor"}, {"Trailer"}, {"Tractor"}};
  }

  engine::Object& panel(engine::Object& canvas, const std::string& name) {
    engine::Object& p = world.createObject(name, &canvas.transform());
    world.createObject(name + "Text", &p.transform()).addComponent<engine::Text>();
    return p;
  }

  engine::Object& point(const std::string& name, glm::vec3 position, glm::vec3 angles = glm::vec3(0)) {
    engine::Object& p = world.createObject(name);
    p.transform().setPosition(position);
    p.transform().setEulerAngles(angles);
    return p;
  }

  CheckPoint checkpoint(glm::vec3 at, bool active, bool pick = false, int vehicle = 0) {
    CheckPoint c;
    c.Point = &point("Point" + std::to_string(points_++), at);
    c.isfinishPointActive = active;
    c.isPick = pick;
    c.VehicleID = vehicle;
    return c;
  }

  /// A level driven by the tractor, starting at the origin.
  LevelProperty levelOf(std::vector<CheckPoint> checkpoints, int time = 120, int countRequire = 0) {
    LevelProperty l;
    l.levelTime = time;
    l.startPostion = &point("Start" + std::to_string(points_++), {0, 0, 0});
    l.CheckPoints = std::move(checkpoints);
    l.LevelDiscription = "Level";
    l.Player = kTractor;
    l.CountRequire = countRequire;
    return l;
  }

  /// Makes `table` the level table, stores the current level and runs the scene's first frame.
  void begin(std::vector<LevelProperty> table, int currentLevel = 1) {
    gm->levelProperties = std::move(table);
    StoredKeys::CurrentLevel().set(settings, currentLevel);
    frame();
  }

  void frame(int n = 1) { world.runFrames(n, kFrame); }
  void seconds(double s) { frame(static_cast<int>(s / kFrame + 0.5)); }

  static bool active(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
  static std::string textOf(const engine::Ref<engine::Object>& panel) {
    return panel->transform().child(0)->object().getComponent<engine::Text>()->text;
  }
  int cash() const { return StoredKeys::TotalCash().get(settings); }
  int unlocked() const { return StoredKeys::UnlockLevel().get(settings); }
  float timeScale() { return world.time().timeScale(); }

  FinishPoint& marker() { return *gm->finishPoint->getComponent<FinishPoint>(); }
  TestVehicle& player() { return dynamic_cast<TestVehicle&>(*gm->ActivePlayer); }
  /// A collider on a part of `vehicle` (a body panel), as the marker would meet it.
  engine::Collider& partOf(engine::Object& vehicle) {
    engine::Object& part = world.createObject("Body", &vehicle.transform());
    return part.addComponent<engine::BoxCollider>();
  }

  TempAssets assets;
  engine::MemorySettings settings;
  Store store{settings};
  engine::AssetLibrary library{assets.dir()};
  engine::World world;
  engine::PhysicsWorld physics{world};
  engine::Input input{world};
  engine::AudioSystem audio{world, true};
  adverts::FakeAdService* ads = nullptr;
  GameManager* gm = nullptr;
  engine::Text* barText = nullptr;

 private:
  std::vector<engine::Ref<engine::Object>> built_;
  int points_ = 0;
};

}  // namespace gameplaytest
