// The gameplay scene's market as shipped: the trading places the rest of the game looks up by
// name stand in the world, each with the zone of its market place, the farm has its hopper, the
// price-event table refers to what the warehouses trade, and the HUD button opens the price
// board, whose other page is the farm's stock.

#include "game/ShippedWorld.h"

#include "engine/assets/SceneLoader.h"
#include "engine/assets/Spawn.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/cargo/StroageHopper.h"
#include "game/cargo/Trolly.h"
#include "game/common/CoroutineHandler.h"
#include "game/market/MarketPlace.h"
#include "game/market/PriceEventScheduler.h"
#include "game/market/StockManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <set>

namespace {

// Runs against the real Gameplay scene, so a failure here can come from the scene's data as well
// as from the code. Each test calls start() first, because the objects it then looks up come from
// that load.
class ShippedMarket : public ShippedWorld<> {
 protected:
  // Load errors are added as failures without stopping, so one run lists them all. A missing
  // manager throws instead: the method has to return a reference, and gtest's ASSERT macros work
  // only in functions that return void.
  StockManager& start() {
    engine::SceneLoader loader(world, library);
    loader.loadScene("Gameplay");
    for (const engine::LoadError& e : loader.errors()) ADD_FAILURE() << e.text();
    world.runFrames(2);
    StockManager* sm = world.findFirst<StockManager>(true);
    if (!sm) throw std::runtime_error("no stock manager in the gameplay scene");
    return *sm;
  }
  // The object at the path must yield a Text, since the result is dereferenced at once.
  std::string text(const std::string& path) { return find(path).getComponentInChildren<engine::Text>(true)->text; }
};

TEST_F(ShippedMarket, TheWarehousesIncludeThePlacesTheMapNamesAndStandInTheWorld) {
  const StockManager& sm = start();
  std::set<std::string> names;
  for (const Warehouse& w : sm.Warehouses) {
    SCOPED_TRACE(w.PlaceName);
    // insert() gives false in second when the name is already in the set, so the repeated name
    // itself fails, under its own trace.
    EXPECT_TRUE(names.insert(w.PlaceName).second) << "names are unique";
    // An assertion rather than an expectation, because the next line dereferences the location.
    ASSERT_TRUE(w.location);
    EXPECT_EQ(w.location->name(), w.PlaceName);
    EXPECT_FALSE(w.Products.empty());
    std::set<ProductNames> kinds;
    for (const Product& p : w.Products) {
      EXPECT_NE(p.Name, ProductNames::Null);
      EXPECT_GT(p.Price, 0);
      EXPECT_TRUE(kinds.insert(p.Name).second) << "a kind once per warehouse, so it has one price";
    }
  }
  // Names that must be among the warehouses. The list is a minimum: further warehouses do not fail
  // the test.
  for (const char* needed : {"Railway Station", "OilFactory", "WindFactory", "DairyForm", "Inn"}) {
    EXPECT_TRUE(names.count(needed)) << needed;
  }
}

TEST_F(ShippedMarket, EveryWarehouseHasAMarketZoneBesideItsPlaceAndTheFarmAHopper) {
  const StockManager& sm = start();
  const std::vector<MarketPlace*> markets = world.findAll<MarketPlace>(true);
  // Equal counts, together with the loop's finding a zone for every warehouse index, mean that
  // each warehouse has exactly one zone: with n zones and n indices to serve, none can be served
  // twice.
  ASSERT_EQ(markets.size(), sm.Warehouses.size());
  for (std::size_t i = 0; i < sm.Warehouses.size(); ++i) {
    const Warehouse& w = sm.Warehouses[i];
    SCOPED_TRACE(w.PlaceName);
    // Zones are matched by their Index field, the warehouse's position in the list, so the order
    // in which findAll returns them does not matter. Reordering the warehouses means renumbering
    // the zones, and the name check below catches a mismatch.
    const auto served = std::find_if(markets.begin(), markets.end(),
                                     [&](const MarketPlace* m) { return m->Index == static_cast<int>(i); });
    ASSERT_NE(served, markets.end());
    EXPECT_EQ((*served)->PlaceName, w.PlaceName);
    EXPECT_EQ((*served)->_StockManager.get(), &sm);
    const glm::vec3 zone = (*served)->transform().position();
    EXPECT_LT(glm::distance(zone, w.location->transform().position()), 12.f) << "in front of the signpost";
  }
  const StroageHopper* hopper = find("Farm/Hopper").getComponent<StroageHopper>();
  ASSERT_TRUE(hopper);
  // Compares addresses: the hopper has to be wired to this very manager, or the stock it sees
  // would not be the one on the board.
  EXPECT_EQ(hopper->_stockManager.get(), &sm);
  EXPECT_LT(glm::distance(hopper->transform().position(), find("Farm/Silo").transform().position()), 10.f);
}

TEST_F(ShippedMarket, AZoneAndTheHopperEachFollowATrolleyStandingInThem) {
  StockManager& sm = start();
  engine::Object* spawned = engine::spawnTemplate(world, "Trolley");
  ASSERT_TRUE(spawned);
  const Trolly* trolley = spawned->getComponent<Trolly>();
  engine::RigidBody& body = *spawned->getComponent<engine::RigidBody>();
  const MarketPlace& inn = *find("MarketPlaces/Inn").getComponent<MarketPlace>();
  const StroageHopper& hopper = *find("Farm/Hopper").getComponent<StroageHopper>();
  // The trolley's bed, which carries the contact collider, stands 2.5 m behind its root.
  const auto standAt = [&](const engine::Object& place) {
    // The root goes 2.5 m along +z from the place so that the bed, behind it, ends up over the
    // place itself. The quaternion is given w first, so this is the identity rotation; any turn
    // would swing the bed away from the spot.
    body.teleport(place.transform().position() + glm::vec3(0, 0.62f, 2.5f), glm::quat(1, 0, 0, 0));
    // 25 steps of 0.02 s make half a second, which leaves the physics time to report both the zone
    // left and the zone entered.
    world.runFrames(25, 0.02);
  };

  standAt(inn.object());
  EXPECT_TRUE(inn.isTrailer);
  EXPECT_EQ(inn.TempTrolly.get(), trolley);
  EXPECT_FALSE(hopper.hasTrailer());

  // One move tests two things: the inn has to drop its trolley, flag and pointer both, and the
  // hopper has to pick up the same one.
  standAt(hopper.object());
  EXPECT_FALSE(inn.isTrailer) << "it left the zone";
  EXPECT_EQ(inn.TempTrolly.get(), nullptr);
  EXPECT_TRUE(hopper.hasTrailer());
  EXPECT_EQ(hopper.trolley(), trolley);
  EXPECT_TRUE(hopper.stockWasEmpty()) << "a first run has no wheat";

  // The trolley drives off and comes back before the hopper is asked again, so what is tested is
  // an arrival with 40 wheat in stock. Nothing is claimed about stock that comes in while the
  // trolley is already standing there.
  sm.AddtoMySilo(static_cast<int>(ProductNames::Wheat), 40);
  standAt(inn.object());
  EXPECT_FALSE(hopper.hasTrailer());
  standAt(hopper.object());
  EXPECT_FALSE(hopper.stockWasEmpty());
}

TEST_F(ShippedMarket, ThePriceEventTableNamesWarehousesThatTradeItsProducts) {
  const StockManager& sm = start();
  const PriceEventScheduler* scheduler = world.findFirst<PriceEventScheduler>(true);
  ASSERT_TRUE(scheduler);
  EXPECT_EQ(scheduler->_StockManager.get(), &sm);
  const MissionsData& table = scheduler->Missions;
  EXPECT_FALSE(table.InstallDate.empty());
  ASSERT_FALSE(table.AllMissions.empty());
  for (const Mission& m : table.AllMissions) {
    SCOPED_TRACE(m.Name);
    // Both bounds are asserted before the index is used below, for a row outside the list would
    // read past the warehouses.
    ASSERT_GE(m.WareHouseIndex, 0);
    ASSERT_LT(m.WareHouseIndex, static_cast<int>(sm.Warehouses.size()));
    const auto& products = sm.Warehouses[static_cast<std::size_t>(m.WareHouseIndex)].Products;
    // An event for a kind its warehouse does not trade changes no price, so such a row in the
    // table would have no effect in play.
    EXPECT_TRUE(std::any_of(products.begin(), products.end(), [&](const Product& p) { return p.Name == m.Type; }));
    EXPECT_GT(m.EventStayTime, 0);
  }
}

TEST_F(ShippedMarket, TheHudButtonOpensTheBoardAndItsPagesSwap) {
  StockManager& sm = start();
  const std::string market = "Canvas/GamePlay/Market";
  EXPECT_FALSE(find(market).activeSelf());
  // The level description is dismissed before the market button is tried. Every press is asserted,
  // since the later steps make no sense if a button could not be reached.
  ASSERT_TRUE(ui.press(find("Canvas/Description/OK")));
  world.runFrames(1);
  ASSERT_TRUE(ui.press(find("Canvas/GamePlay/MarketButton")));
  world.runFrames(1);
  EXPECT_TRUE(find(market).activeInHierarchy());
  EXPECT_EQ(text(market + "/Frame/Prices/Places/Inn"), "Inn");
  EXPECT_EQ(text(market + "/Frame/Prices/Rows/Inn/Meat"), "200");
  // The dash is the text of a cell whose kind the warehouse does not trade, so the inn sells meat
  // at 200 but deals in no wheat.
  EXPECT_EQ(text(market + "/Frame/Prices/Rows/Inn/Wheat"), "-");

  ASSERT_TRUE(ui.press(find(market + "/Frame/Prices/StockButton")));
  world.runFrames(1);
  EXPECT_FALSE(find(market + "/Frame/Prices").activeSelf());
  EXPECT_EQ(text(market + "/Frame/Stock/Columns/LeftNames/Heading"), "Product Names");
  // No frame runs between the stocking and the check, so the call itself has to rewrite the cell.
  sm.AddtoMySilo(static_cast<int>(ProductNames::Milk), 12);
  EXPECT_EQ(text(market + "/Frame/Stock/Columns/RightAmounts/Milk"), "12");

  ASSERT_TRUE(ui.press(find(market + "/Frame/Stock/PricesButton")));
  world.runFrames(1);
  EXPECT_TRUE(find(market + "/Frame/Prices").activeSelf());
  EXPECT_FALSE(find(market + "/Frame/Stock").activeSelf());

  // A rise shows on the board and in the scene's message panel.
  CoroutineHandler::instnace(world).startRoutine(
      sm.ChangeWarehouseProductPrice(4, static_cast<int>(ProductNames::Meat), 25, 5));
  // Warehouse 4 is the inn, and 200 + 25 = 225. No frame has run since startRoutine, so the price
  // and the message have to change in the routine's first step, inside that call.
  EXPECT_EQ(text(market + "/Frame/Prices/Rows/Inn/Meat"), "225");
  EXPECT_EQ(text("Canvas/Notification/Frame/Message"),
            "Prices of <color=red>Meat</color> High at <color=blue>Inn</color>");

  ASSERT_TRUE(ui.press(find(market + "/Frame/Close")));
  world.runFrames(1);
  EXPECT_FALSE(find(market).activeSelf());
}

}  // namespace
