// The stock manager: the stock record and its panel, the price board, price events on real
// time, selling and stocking.

#include "game/market/MarketFixture.h"

#include "game/market/PriceEventScheduler.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/common/CoroutineHandler.h"
#include "game/persistence/StoredKeys.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using markettest::kDown;
using markettest::kNormal;
using markettest::kUp;
using markettest::product;
using StockManagerTest = markettest::MarketTest;

// With no stored record the manager writes one at the start, holding a zero for each of the six
// kinds. The panel is then built from the same six amounts.
TEST_F(StockManagerTest, TheFirstRunCreatesTheRecordAndTheStockPanelShowsSixZeroAmounts) {
  StockManager& sm = start();
  EXPECT_EQ(record(), R"({"_list":[0.0,0.0,0.0,0.0,0.0,0.0]})");
  EXPECT_EQ(sm.MyStockAmount, std::vector<float>(6, 0.f));

  // Four columns, each under its heading: the even kinds on the left, the odd ones on the right.
  engine::Object& columns = at("Board/Columns");
  ASSERT_EQ(columns.transform().childCount(), 4u);
  // Kinds 0, 2 and 4 are Wheat, Rice and Meat; 1, 3 and 5 are Corn, Milk and Null. The kind's
  // number thus decides both column and row, and renumbering the kinds would move the cells.
  EXPECT_EQ(texts(child(columns, 0)), (std::vector<std::string>{"Product Names", "Wheat", "Rice", "Meat"}));
  EXPECT_EQ(texts(child(columns, 1)), (std::vector<std::string>{"Storage Amount", "0", "0", "0"}));
  // Null has a row here because the record keeps an amount for it, whereas the price board leaves
  // it out.
  EXPECT_EQ(texts(child(columns, 2)), (std::vector<std::string>{"Product Names", "Corn", "Milk", "Null"}));
  EXPECT_EQ(texts(child(columns, 3)), (std::vector<std::string>{"Storage Amount", "0", "0", "0"}));
  const engine::Image* nullPicture =
      at("Board/Columns/RightNames/Null/Null").getComponentInChildren<engine::Image>(true);
  EXPECT_EQ(nullPicture->picture.name, "ui/none") << "the picture of kind i is ProductSprites[i]";

  // Built once: asking again adds nothing to either panel.
  const std::size_t rows = at("Board/Rows").transform().childCount();
  sm.ShowPrices();
  sm.myStockShow();
  EXPECT_EQ(at("Board/Rows").transform().childCount(), rows);
  // Four children are the heading and three kinds.
  EXPECT_EQ(child(columns, 0).transform().childCount(), 4u);
  EXPECT_EQ(columns.transform().childCount(), 4u);
}

TEST_F(StockManagerTest, AStoredRecordIsTheStockAndItsCellsShowWholeNumbers) {
  // Has to be stored before start(), which is when the manager reads the record.
  settings.setString("mystorage", R"({"_list":[12.4,0.5,2.5,3,0,1000]})");
  StockManager& sm = start();
  EXPECT_EQ(sm.MyStockAmount, (std::vector<float>{12.4f, 0.5f, 2.5f, 3, 0, 1000}));
  // Cells round to the nearest whole number and halves go up: 12.4 shows 12, 0.5 shows 1 and 2.5
  // shows 3. The amounts themselves keep their fractions. Cash follows another rule, with halves
  // going to the even number.
  EXPECT_EQ(textOf(at("Board/Columns/LeftAmounts/Wheat")), "12");
  EXPECT_EQ(textOf(at("Board/Columns/RightAmounts/Corn")), "1");
  EXPECT_EQ(textOf(at("Board/Columns/LeftAmounts/Rice")), "3");
  EXPECT_EQ(textOf(at("Board/Columns/RightAmounts/Null")), "1000");
}

TEST_F(StockManagerTest, ARecordThatDoesNotHoldSixAmountsIsReportedAndTheStockStartsAtZero) {
  // The stored value is a SettingValue and not a string, so that the last case can put a number
  // under the key.
  struct Case {
    const char* what;
    engine::SettingValue stored;
  };
  const Case cases[] = {
      {"not JSON", std::string("{\"_list\":[1,2,")},
      {"five amounts", std::string(R"({"_list":[1,2,3,4,5]})")},
      {"seven amounts", std::string(R"({"_list":[1,2,3,4,5,6,7]})")},
      {"no amounts", std::string(R"({"_list":[]})")},
      {"a number under the key", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's manager has to go first, so that start() makes a new one that reads this
    // case's record. The log capture comes after it and holds the messages of this start alone.
    world.destroyAll();
    settings.set("mystorage", c.stored);
    engine::LogCapture log;
    StockManager& sm = start();
    EXPECT_TRUE(log.contains("mystorage", engine::LogLevel::Error));
    EXPECT_EQ(sm.MyStockAmount, std::vector<float>(6, 0.f));
    EXPECT_EQ(textOf(at("Board/Columns/LeftAmounts/Wheat")), "0");
    // A record that cannot be used is not overwritten at the start, unlike a missing one, which is
    // created straight away.
    EXPECT_EQ(*settings.find("mystorage"), c.stored) << "left as it is until the next save";
  }
}

TEST_F(StockManagerTest, TheBoardHasAHeaderAndARowOfPricesPerWarehouse) {
  // The silo lists corn before wheat on purpose. Its row still reads 12.5 and then 120, which
  // shows that a price is placed by its kind and not by its position in the list.
  start({{"Silo", {product(ProductNames::Corn, 120), product(ProductNames::Wheat, 12.5f)}, {}},
         {"Inn", {product(ProductNames::Meat, 200), product(ProductNames::Null, 5)}, {}}});
  engine::Object& rows = at("Board/Rows");
  ASSERT_EQ(rows.transform().childCount(), 3u) << "the header, then one row per warehouse";
  engine::Object& header = child(rows, 0);
  EXPECT_EQ(texts(header), (std::vector<std::string>{"Wheat", "Corn", "Rice", "Milk", "Meat"})) << "no column for Null";
  EXPECT_EQ(header.getComponent<engine::Image>()->colour, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(at("Board/Rows/Header/Milk").getComponentInChildren<engine::Image>(true)->picture.name, "ui/milk");
  EXPECT_EQ(texts(at("Board/Places")), (std::vector<std::string>{"Silo", "Inn"}));
  // A kind the warehouse does not trade keeps the template's text.
  EXPECT_EQ(texts(child(rows, 1)), (std::vector<std::string>{"12.5", "120", "-", "-", "-"}));
  // The inn prices Null at 5, yet the row has five cells and no 5 among them.
  EXPECT_EQ(texts(child(rows, 2)), (std::vector<std::string>{"-", "-", "-", "-", "200"}));
}

// Each case starts an event of 10 s, pauses the game after 2 s and looks shortly before and
// shortly after the end.
TEST_F(StockManagerTest, APriceEventLastsItsTimeInRealSecondsThroughAPause) {
  struct Case {
    float value;
    const char* during;
    engine::Color tint;
    const char* note;
  };
  // The colour a cell has before any event. A change of 0 leaves it alone while the event runs,
  // but the end of the event sets kNormal in that case too.
  const engine::Color asMade = engine::Color{0.15f, 0.15f, 0.15f, 1};
  const Case cases[] = {
      {20, "120", kUp, "Prices of <color=red>Corn</color> High at <color=blue>Silo</color>"},
      {-20, "80", kDown, ""},
      {0, "100", asMade, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    world.destroyAll();
    buildMessagePanel();
    StockManager& sm = start({{"Silo", {product(ProductNames::Wheat, 50), product(ProductNames::Corn, 100)}, {}}});
    engine::Text& cell = *at("Board/Rows/Silo/Corn").getComponent<engine::Text>();
    // The case before this one ended with the time scale at 0, so it is set back before the event
    // starts.
    world.time().setTimeScale(1);
    CoroutineHandler::instnace(world).startRoutine(
        sm.ChangeWarehouseProductPrice(0, static_cast<int>(ProductNames::Corn), c.value, 10));
    EXPECT_EQ(cell.text, c.during);
    EXPECT_EQ(cell.colour, c.tint);
    EXPECT_EQ(message->text, c.note);
    realSeconds(2);
    world.time().setTimeScale(0);
    // 2 + 7.75 = 9.75 s is just short of the event's 10 s, and the half second that follows takes
    // it to 10.25 s. Had the event counted scaled time, it would still stand at 2 s and the price
    // would not come back.
    realSeconds(7.75);
    EXPECT_EQ(cell.text, c.during) << "still on at 9.75 s, paused since 2 s";
    realSeconds(0.5);
    EXPECT_EQ(cell.text, "100");
    EXPECT_EQ(sm.Warehouses[0].Products[1].Price, 100);
    EXPECT_EQ(cell.colour, kNormal);
    EXPECT_EQ(sm.Warehouses[0].Products[0].Price, 50) << "the other product is untouched";
  }
}

TEST_F(StockManagerTest, EventsOnOneProductAddUpAndAKindTheWarehouseLacksChangesNothing) {
  StockManager& sm = start({{"Silo", {product(ProductNames::Corn, 100)}, {}}});
  engine::Text& cell = *at("Board/Rows/Silo/Corn").getComponent<engine::Text>();
  CoroutineHandler& scheduler = CoroutineHandler::instnace(world);
  // The 1 is the kind Corn, although corn stands at position 0 of this list.
  scheduler.startRoutine(sm.ChangeWarehouseProductPrice(0, 1, 20, 4));
  scheduler.startRoutine(sm.ChangeWarehouseProductPrice(0, 1, -5, 2));
  // 100 + 20 - 5 = 115. After 2.5 s the shorter event has taken back its -5, giving 120, and after
  // 4.5 s the longer one its 20, giving 100. Each end undoes its own change; writing back a
  // remembered price would wipe out the other event.
  EXPECT_EQ(cell.text, "115");
  EXPECT_EQ(cell.colour, kDown) << "the last event to change it";
  realSeconds(2.5);
  EXPECT_EQ(cell.text, "120");
  EXPECT_EQ(cell.colour, kNormal) << "back to normal when the first one ends";
  realSeconds(2);
  EXPECT_EQ(cell.text, "100");

  // Milk is not traded and its index is no position of the list: logged, nothing changes.
  engine::LogCapture log;
  scheduler.startRoutine(sm.ChangeWarehouseProductPrice(0, static_cast<int>(ProductNames::Milk), 20, 1));
  scheduler.startRoutine(sm.ChangeWarehouseProductPrice(3, 1, 20, 1));
  EXPECT_TRUE(log.contains("names product 3 of 'Silo', which trades 1", engine::LogLevel::Error));
  EXPECT_TRUE(log.contains("names warehouse 3, but there are 1", engine::LogLevel::Error));
  EXPECT_EQ(sm.Warehouses[0].Products[0].Price, 100);
}

// The routine runs on the shared handler and not on the manager, so it can outlast the manager it
// would work on. Time runs to 3 s, past the event's end at 2 s, to show that its last step no
// longer happens.
TEST_F(StockManagerTest, AnEventOnTheSharedSchedulerEndsQuietlyWhenItsManagerGoesFirst) {
  StockManager& sm = start({{"Silo", {product(ProductNames::Corn, 100)}, {}}});
  engine::Text& cell = *at("Board/Rows/Silo/Corn").getComponent<engine::Text>();
  CoroutineHandler::instnace(world).startRoutine(sm.ChangeWarehouseProductPrice(0, 1, 20, 2));
  world.destroy(sm.object());
  realSeconds(3);
  EXPECT_EQ(cell.text, "120") << "the restoring step goes with the manager";
}

TEST_F(StockManagerTest, SellingPaysPriceOver40PerUnitRoundedHalvesToEven) {
  struct Case {
    // A position in the warehouse's product list and not a kind: position 3 below is Meat, whose
    // kind is 4.
    int position;
    float amount;
    int cash;
  };
  const Case cases[] = {
      {0, 10, 1030},                                        // 120 / 40 × 10 = 30
      {1, 1, 1000},                                         // 20 / 40 = 0.5, to the even 0
      {2, 1, 1002},                                         // 60 / 40 = 1.5, to the even 2
      {3, 1000, std::numeric_limits<std::int32_t>::max()},  // cash stops at the top of its range
  };
  StockManager& sm = start({{"Market",
                             {product(ProductNames::Wheat, 120), product(ProductNames::Corn, 20),
                              product(ProductNames::Rice, 60), product(ProductNames::Meat, 1e9f)},
                             {}}});
  // Gives the stock an amount other than zero, so that the check after the sales would notice if
  // selling took something away.
  sm.AddtoMySilo(0, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // Every case starts from 1000, so its result does not depend on the sales before it.
    StoredKeys::TotalCash().set(settings, 1000);
    // The return value is what really reached the cash. In the last case 1e9 / 40 × 1000 is far
    // above the range of a 32-bit int, so the sale reports only the part that fitted.
    EXPECT_EQ(sm.SaleProduct(0, c.position, c.amount), c.cash - 1000) << "it says what it paid in";
    EXPECT_EQ(StoredKeys::TotalCash().get(settings), c.cash);
    EXPECT_EQ(gm->TotalCash->text, std::to_string(c.cash)) << "the cash display follows";
  }
  EXPECT_EQ(sm.Warehouses[0].Products[0].Price, 120) << "selling changes no price";
  EXPECT_EQ(sm.MyStockAmount[0], 7) << "nor the stock";

  engine::LogCapture log;
  // The last case left the cash at its maximum, where a wrong payment could not show, so it goes
  // back to 1000 first.
  StoredKeys::TotalCash().set(settings, 1000);
  // One warehouse makes index 1 the first one outside, and four products do the same for position
  // 4. Each of these calls pays 0 and logs one error.
  EXPECT_EQ(sm.SaleProduct(1, 0, 10), 0);
  EXPECT_EQ(sm.SaleProduct(0, 4, 10), 0);
  EXPECT_EQ(sm.SaleProduct(0, -1, 10), 0);
  EXPECT_EQ(StoredKeys::TotalCash().get(settings), 1000);
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const auto& l) { return l.level == engine::LogLevel::Error; }),
            3);
}

TEST_F(StockManagerTest, StockingAddsToAKindShowsItAndIsSavedByTheSaveHook) {
  StockManager& sm = start();
  sm.AddtoMySilo(static_cast<int>(ProductNames::Corn), 2.6f);
  EXPECT_FLOAT_EQ(sm.MyStockAmount[1], 2.6f);
  EXPECT_EQ(textOf(at("Board/Columns/RightAmounts/Corn")), "3");
  // The nearest indices on either side of the valid range 0 to 5.
  for (int outside : {6, -1}) sm.AddtoMySilo(outside, 5);
  EXPECT_EQ(sm.MyStockAmount, (std::vector<float>{0, 2.6f, 0, 0, 0, 0})) << "other indices are ignored";
  EXPECT_EQ(record(), R"({"_list":[0.0,0.0,0.0,0.0,0.0,0.0]})") << "stocking does not save";

  // Saving hangs on the game manager's quit hook. Until it runs, the new stock exists in memory
  // alone.
  gm->OnApplicationQuit();
  EXPECT_EQ(record(), R"({"_list":[0.0,2.6,0.0,0.0,0.0,0.0]})");
  world.destroyAll();
  // Nothing but the stored record links the two managers, since destroyAll removed the first.
  EXPECT_FLOAT_EQ(start().MyStockAmount[1], 2.6f) << "the next scene starts from the saved stock";
}


// The price-event table played by the scheduler, on real time from its first frame.
TEST_F(StockManagerTest, TheSchedulerStartsEachEventOnceInTimeOrderOnRealTimeThroughAPause) {
  StockManager& sm = start({{"Silo", {product(ProductNames::Wheat, 100), product(ProductNames::Corn, 80)}, {}}});
  engine::Text& wheat = *at("Board/Rows/Silo/Wheat").getComponent<engine::Text>();
  engine::Text& corn = *at("Board/Rows/Silo/Corn").getComponent<engine::Text>();
  auto& scheduler = world.createObject("PriceEvents").addComponent<PriceEventScheduler>();
  scheduler._StockManager = &sm;
  // Every event lasts 3 s. No warehouse index is set, so the default one applies, which is the
  // silo here.
  auto mission = [](int at, ProductNames kind, float change, bool done = false) {
    Mission m;
    m.EventTimeToCome = at;
    m.Type = kind;
    m.ChangeAmount = change;
    m.EventStayTime = 3;
    m.isDone = done;
    return m;
  };
  // Listed out of order; the two at 2 s in table order, so the fall is the last to tint.
  scheduler.Missions.AllMissions = {mission(4, ProductNames::Corn, 10), mission(2, ProductNames::Wheat, 20),
                                    mission(2, ProductNames::Wheat, -5), mission(1, ProductNames::Corn, 50, true)};
  // The scheduler's clock starts with its first frame, so this one runs before the pause and
  // before the times below are counted.
  frame();
  world.time().setTimeScale(0);

  realSeconds(1.75);
  EXPECT_EQ(wheat.text, "100");
  // The finished event would have begun at 1 s and shown 80 + 50 = 130 by now.
  EXPECT_EQ(corn.text, "80") << "an event already done does not play";
  realSeconds(0.25);
  // 100 + 20 - 5 = 115.
  EXPECT_EQ(wheat.text, "115") << "both events at 2 s, though the game is paused";
  EXPECT_EQ(wheat.colour, kDown) << "in table order";
  EXPECT_EQ(corn.text, "80") << "the event listed first comes later";
  // The mark is set when an event starts, not when it ends: both of these run on until 5 s. It is
  // what keeps an event from starting again on the next frame.
  EXPECT_TRUE(scheduler.Missions.AllMissions[1].isDone && scheduler.Missions.AllMissions[2].isDone);
  EXPECT_FALSE(scheduler.Missions.AllMissions[0].isDone);
  realSeconds(2);
  EXPECT_EQ(corn.text, "90");
  EXPECT_TRUE(scheduler.Missions.AllMissions[0].isDone);
  // Brings the clock to 7 s. The wheat events ended at 5 s and the corn event, begun at 4 s, ends
  // now.
  realSeconds(3);
  EXPECT_EQ(wheat.text, "100");
  EXPECT_EQ(corn.text, "80") << "each event played once and ended";
}

}  // namespace
