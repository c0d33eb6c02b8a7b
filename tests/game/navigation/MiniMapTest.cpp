// The mini-map: icons laid over its camera's picture and kept inside the map area, the target
// marker pointing from the player to the destination, the player icon turning with the vehicle,
// the destination buttons and the large map.
//
// The map's camera hangs 60 over the player looking straight down with a 60 degree view, so its
// square picture spans 60 tan 30 = 34.64 m either side; the map area is 320 units square, so one
// metre is 160 / 34.64 units. Frames are a quarter second (GameplayFixture).

#include "game/gameplay/GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/market/StockManager.h"
#include "game/navigation/MiniMap.h"
#include "game/navigation/MiniMapItem.h"

#include <cmath>

namespace navigationtest {
namespace {

// Drives the mini-map through a scene built in code: the fixture wires the camera, canvas and
// destinations into the map, and the tests start a level with begin(), change the scene, run
// frames and read back icon positions, camera pose and log lines. The map does its placing and
// following during frames, so a change shows only after the next frame(), while zooming and
// choosing a destination act at once. Expected places are worked out in metres and turned into map
// units with this factor, about 4.62, so 20 m becomes 92.4 units.
const float kUnitsPerMetre = 160.f / (60.f * std::tan(glm::radians(30.f)));

class MiniMapTest : public gameplaytest::GameplayTest {
 protected:
  // No frame runs in here, so a test can still drop the target or add a warehouse before begin()
  // starts the level.
  MiniMapTest() {
    // The template is 10 units square while a placed icon is 40, so the size alone tells whether
    // the map has placed a new icon yet.
    assets.write("templates/Icon.json", R"({"name": "Icon", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": {"x": 10, "y": 10}}}, {"type": "Image"}]})");
    look = &world.createObject("Sky").addComponent<engine::RenderSettings>();
    look->fog = true;

    engine::Object& canvas = world.createObject("MapCanvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>().fillParent();
    small = &rect("Small", canvas, {320, 320});
    // The area moves from Small to Holder and back as the large map opens and closes; their
    // different sizes, 320 and 900, show when it has been refitted.
    area = &rect("Area", *small, {320, 320});
    playerIcon = &rect("PlayerIcon", *area, {40, 40});
    marker = &rect("Marker", *area, {40, 40});
    large = &rect("Large", canvas, {1920, 1080});
    large->object().setActive(false);
    holder = &rect("Holder", rect("Frame", *large, {1760, 960}), {900, 900});

    engine::Object& eye = world.createObject("MapCamera");
    eye.transform().setPosition({0, 60, 0});
    eye.transform().setEulerAngles({90, 0, 0});
    camera = &eye.addComponent<engine::Camera>();
    // A square target gives the picture the same reach east-west as north-south, so one factor
    // serves both axes.
    camera->targetWidth = camera->targetHeight = 256;
    camera->farClip = 150;

    engine::Object& market = world.createObject("Market");
    market.setActive(false);  // only its warehouse list is read
    stock = &market.addComponent<StockManager>();
    for (const char* name : {"Railway Station", "OilFactory", "WindFactory", "DairyForm", "Inn"}) {
      stock->Warehouses.push_back({name, {}, &point(name, {0, 0, 100})});
    }

    map = &eye.addComponent<MiniMap>();
    map->Cam = camera;
    map->AreaRect = area;
    map->TargetImage = playerIcon->getComponent<engine::Image>();
    map->DirectionImage = marker->getComponent<engine::Image>();
    map->ZoomOutPanel = &small->object();
    map->ZoomPanel = &large->object();
    // Two entries make 0 and 1 the usable icon numbers; the items made by item() use 1 unless told
    // otherwise.
    map->ImagePrefabs = {{"Icon"}, {"Icon"}};
    map->_stockManager = stock;
    // The order matters here: the first entry is taken below as home, the starting destination.
    for (const char* name : {"Home", "HomeGasStation", "CityGasStation", "Shop"}) {
      map->ExtraTransforms.emplace_back(&point(name, {0, 0, -100}));
    }
    home = map->ExtraTransforms[0].get();
    car = &point("Car", {0, 0, 0});
    map->Target = car;
    map->Target2 = home;
  }

  engine::RectTransform& rect(const std::string& name, engine::Object& parent, glm::vec2 size) {
    engine::Object& o = world.createObject(name, &parent.transform());
    auto& r = o.addComponent<engine::RectTransform>();
    r.sizeDelta = size;
    o.addComponent<engine::Image>();
    return r;
  }
  engine::RectTransform& rect(const std::string& name, engine::RectTransform& parent, glm::vec2 size) {
    return rect(name, parent.object(), size);
  }
  // Makes an object that is its own tracked target. The fields are filled before the next frame,
  // which is when the map picks the item up.
  MiniMapItem& item(const std::string& name, glm::vec3 at, bool isPlayer = false, int icon = 1) {
    engine::Object& o = point(name, at);
    auto& i = o.addComponent<MiniMapItem>();
    i.Traget = &o;
    i.isPlayer = isPlayer;
    i.PrefabIndex = icon;
    return i;
  }
  /// Angles on screen compare as turns, whatever the multiple of 360 they come as.
  static float turn(float degrees) { return engine::repeat(degrees, 360.f); }

  engine::RenderSettings* look = nullptr;
  engine::RectTransform *small = nullptr, *area = nullptr, *playerIcon = nullptr, *marker = nullptr, *large = nullptr,
                        *holder = nullptr;
  engine::Camera* camera = nullptr;
  StockManager* stock = nullptr;
  MiniMap* map = nullptr;
  engine::Object *home = nullptr, *car = nullptr;
};

// The marker sits on the destination, or 0.01 inside the edge nearest to it, and points from the
// player to it (a turn of 0 points up the map, which is north).
TEST_F(MiniMapTest, TheMarkerSitsOnTheDestinationOrJustInsideTheEdgeAndPointsAtIt) {
  struct Case {
    const char* what;
    glm::vec3 destination;
    glm::vec2 at;
    float turn;
  };
  // Half the area's 320 units less the inset, so 159.99. Positions count from the centre of the
  // area, with y growing downwards: north is negative.
  const float edge = 160 - 0.01f;
  // Each axis is held inside the edge separately. In the last case 20 m west stays at x = -92.4
  // while y stops at -159.99. The turn still comes from the true places: atan2(20, 500) is 2.29
  // degrees, hence 357.71, whereas the held position would give about 30 degrees west of north.
  const Case cases[] = {
      {"20 m north, on the map", {0, 0, 20}, {0, -20 * kUnitsPerMetre}, 0},
      {"10 m east and 10 m south", {10, 0, -10}, {10 * kUnitsPerMetre, 10 * kUnitsPerMetre}, 135},
      {"far to the east", {300, 0, 0}, {edge, 0}, 90},
      {"far to the south-west", {-300, 0, -300}, {-edge, edge}, 225},
      {"far north, a little west", {-20, 0, 500}, {-20 * kUnitsPerMetre, -edge}, 360 - glm::degrees(std::atan2(20.f, 500.f))},
  };
  begin({levelOf({checkpoint({0, 0, 50}, true)})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->Target2 = &point("Goal", c.destination);
    frame();
    EXPECT_NEAR(marker->anchoredPosition.x, c.at.x, 1e-2);
    EXPECT_NEAR(marker->anchoredPosition.y, c.at.y, 1e-2);
    EXPECT_NEAR(turn(marker->rotation()), c.turn, 1e-2);
    EXPECT_EQ(marker->sizeDelta, glm::vec2(40, 40));
  }
}

TEST_F(MiniMapTest, ItemsGetOneIconEachAndThePlayersItemTurnsTheCentreIcon) {
  // With no target at the start, the first frame shows that a player's item alone does not set the
  // map going.
  map->Target.reset();
  begin({levelOf({checkpoint({0, 0, 50}, true)})});
  MiniMapItem& tractor = item("Tractor", {5, 0, 5}, true);
  tractor.object().transform().setEulerAngles({0, 90, 0});
  frame();
  EXPECT_EQ(camera->transform().position(), glm::vec3(0, 60, 0)) << "nothing moves while there is no player";
  EXPECT_FALSE(map->Target) << "not even the player's item takes over";

  MiniMapItem& trailer = item("Cart", {10, 0, 0});
  // Any target wakes the map; within the same frame the player's item then replaces the car as the
  // target.
  map->Target = car;
  // Counted before the frame that makes the cart's icon, so that later counts show exactly one
  // more child and none for the tractor.
  const std::size_t children = area->transform().childCount();
  frame();
  ASSERT_EQ(map->AllItems.size(), 2u);
  ASSERT_TRUE(trailer.ItemTranform);
  EXPECT_EQ(&trailer.ItemTranform->transform().parent()->object(), &area->object());
  EXPECT_EQ(trailer.ItemTranform->sizeDelta, glm::vec2(10, 10)) << "placed from the next frame on";
  EXPECT_EQ(map->Target.get(), &tractor.object()) << "the player's item takes over the target";
  EXPECT_FALSE(tractor.ItemTranform);
  EXPECT_NEAR(turn(playerIcon->rotation()), 90, 1e-3) << "turned as the vehicle, east";
  EXPECT_EQ(camera->transform().position(), glm::vec3(5, 60, 5)) << "over the vehicle at its own height";

  frame(2);
  EXPECT_EQ(area->transform().childCount(), children + 1) << "one icon per item, made once";
  // The camera is over the tractor, so the cart 5 m east and 5 m south of it shows there.
  EXPECT_NEAR(trailer.ItemTranform->anchoredPosition.x, 5 * kUnitsPerMetre, 1e-2);
  EXPECT_NEAR(trailer.ItemTranform->anchoredPosition.y, 5 * kUnitsPerMetre, 1e-2);
  EXPECT_EQ(trailer.ItemTranform->sizeDelta, glm::vec2(40, 40));

  tractor.object().transform().setEulerAngles({0, 200, 0});
  frame();
  EXPECT_NEAR(turn(playerIcon->rotation()), 200, 1e-3);

  // Capturing starts only now, so the single line expected below has to come from the stranger,
  // even after three frames with the same bad icon number.
  engine::LogCapture log;
  item("Stranger", {0, 0, 0}, false, 7);
  frame(3);
  EXPECT_TRUE(log.contains("asks for icon 7", engine::LogLevel::Warning));
  EXPECT_EQ(area->transform().childCount(), children + 1);
  EXPECT_EQ(log.lines().size(), 1u) << "said once";

  // Taken before the destroy, because the cart's own component can't be asked for its icon
  // afterwards. The reference turns empty when the icon goes.
  const engine::Ref<engine::Object> icon = &trailer.ItemTranform->object();
  world.destroy(trailer.object());
  frame();
  EXPECT_FALSE(icon) << "an item that goes takes its icon";
  frame();
  // Three items were made. The tractor and the stranger remain, the latter listed although it
  // never got an icon.
  EXPECT_EQ(map->AllItems.size(), 2u) << "and leaves the list";
}

TEST_F(MiniMapTest, TheLargeMapOpensAndClosesOnceWithItsDelays) {
  begin({levelOf({checkpoint({0, 0, 50}, true)})});
  // Off the centre on both axes, so a large map that still followed the car would not stand at x =
  // 0, z = 0.
  car->transform().setPosition({30, 0, -20});
  frame();
  map->ZoomCamera();
  EXPECT_TRUE(map->isZoom);
  EXPECT_EQ(camera->transform().position(), glm::vec3(0, 430, 0));
  EXPECT_EQ(camera->farClip, 450);
  EXPECT_TRUE(large->object().activeSelf());
  EXPECT_FALSE(look->fog);
  // The area changes parent at once but keeps its 320 units until the delay has passed; one
  // quarter-second frame is longer than 0.1 s.
  EXPECT_EQ(area->transform().parent(), &holder->transform());
  EXPECT_EQ(area->size(), glm::vec2(320, 320)) << "fitted 0.1 s later";
  EXPECT_FALSE(playerIcon->object().activeSelf());
  frame();
  EXPECT_EQ(area->size(), glm::vec2(900, 900));
  EXPECT_EQ(area->anchoredPosition, glm::vec2(0, 0));
  car->transform().setPosition({50, 0, 50});
  frame();
  EXPECT_EQ(camera->transform().position(), glm::vec3(0, 430, 0)) << "the large map stays over the farm";

  // The checks after closing also cover this call: had it recorded the zoomed values as the ones
  // to restore, the far clip would come back as 450 rather than 150.
  map->ZoomCamera();
  EXPECT_EQ(camera->transform().position(), glm::vec3(0, 430, 0)) << "a second zoom does nothing";
  frame();

  ASSERT_TRUE(gm->BackDelegate) << "the back action closes the large map";
  gm->BackDelegate();
  EXPECT_FALSE(map->isZoom);
  EXPECT_TRUE(look->fog);
  EXPECT_EQ(camera->farClip, 150);
  // Only the height is back at this point; x and z catch up with the car in the next frame, at
  // (50, 60, 50).
  EXPECT_EQ(camera->transform().position().y, 60);
  EXPECT_FALSE(large->object().activeSelf());
  EXPECT_EQ(area->transform().parent(), &small->transform());
  EXPECT_TRUE(playerIcon->object().activeSelf());
  frame();
  EXPECT_EQ(area->size(), glm::vec2(320, 320));
  EXPECT_EQ(camera->transform().position(), glm::vec3(50, 60, 50)) << "following the vehicle again";

  map->ZoomOut();
  frame();
  EXPECT_EQ(camera->transform().position().y, 60) << "zooming out without a zoom does nothing";
  EXPECT_EQ(camera->farClip, 150);
}

TEST_F(MiniMapTest, DestinationButtonsChooseTheirPlaces) {
  // Added before begin(), where the map gathers its places and warns about the repeated name. The
  // object is called "Second Inn", so the "Inn" row below also proves that the first entry is
  // kept.
  stock->Warehouses.push_back({"Inn", {}, &point("Second Inn", {0, 0, 9})});
  engine::LogCapture log;
  begin({levelOf({checkpoint({0, 0, 50}, true)})});
  EXPECT_TRUE(log.contains("a second place is named 'Inn'", engine::LogLevel::Warning));
  struct Case {
    const char* button;
    const char* place;  // null: the destination stays
  };
  // Buttons and places are matched by exact spelling, and several differ, such as DairyFarm for
  // DairyForm. The rows without a place must leave the destination alone.
  const Case cases[] = {
      {"Silo", "Home"},
      {"Station", "Railway Station"},
      {"DairyFarm", "DairyForm"},
      {"Inn", "Inn"},
      {"HomePump", "HomeGasStation"},
      {"Pump", "CityGasStation"},
      {"Shop", "Shop"},
      {"BuyField1", nullptr},
      {"", nullptr},
      {"Barn", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Put back to the car on each pass, so an unchanged destination reads "Car" and not the
    // previous row's choice.
    map->Target2 = car;
    map->SetTarget(c.button);
    EXPECT_EQ(map->Target2->name(), c.place ? c.place : "Car");
  }
  EXPECT_TRUE(log.contains("'Barn' names no destination", engine::LogLevel::Warning));

  // A destination the scene lacks leaves the choice as it was.
  map->AllTargets.erase("OilFactory");
  map->SetTarget("OilFactory");
  EXPECT_EQ(map->Target2->name(), "Car");
  EXPECT_TRUE(log.contains("no place named 'OilFactory'", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace navigationtest
