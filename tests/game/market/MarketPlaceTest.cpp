// The market place: the warehouse it serves, the trolley in its zone as its relay reports the
// zone's contacts, which products its warehouse buys, and the sale of a load that stops there.

#include "game/market/MarketFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/cargo/Trolly.h"
#include "game/market/MarketPlace.h"
#include "game/persistence/StoredKeys.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using markettest::product;

class MarketPlaceTest : public markettest::MarketTest {
 protected:
  /// A market place for `placeName` over a started stock manager with `warehouses`, started by
  /// one frame; `sceneIndex` is the Index the scene gives it.
  MarketPlace& market(const std::string& placeName, std::vector<Warehouse> warehouses, int sceneIndex = 0) {
    StockManager& sm = start(std::move(warehouses));
    MarketPlace& m = world.createObject("MarketPlace").addComponent<MarketPlace>();
    m.PlaceName = placeName;
    m._StockManager = &sm;
    m.Index = sceneIndex;
    frame();
    return m;
  }
  /// A collider named `name`, on `owner` when one is given.
  engine::Collider& collider(const std::string& name, engine::Object* owner = nullptr) {
    engine::Object& o = world.createObject(name, owner ? &owner->transform() : nullptr);
    return o.addComponent<engine::BoxCollider>();
  }
  /// A trolley and its bed's collider two levels below it, as the template's colliders sit.
  engine::Collider& trolleyCollider(const std::string& name, Trolly*& trolley) {
    engine::Object& root = world.createObject(name);
    trolley = &root.addComponent<Trolly>();
    return collider("Trailler", &world.createObject("Bed", &root.transform()));
  }
  std::string note() const { return message->text; }

  const std::vector<Warehouse> places_{
      {"Railway Station", {product(ProductNames::Wheat, 120)}, {}},
      {"Inn", {product(ProductNames::Meat, 200)}, {}},
      {"Inn", {product(ProductNames::Milk, 140)}, {}},
  };
};

// Each case on a fresh world of its own.
struct ServedCase {
  const char* name;
  int index;
};
void PrintTo(const ServedCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
class MarketPlaceServes : public MarketPlaceTest, public testing::WithParamInterface<ServedCase> {};

TEST_P(MarketPlaceServes, TheFirstWarehouseOfItsExactNameAndKeepsTheScenesIndexOtherwise) {
  const ServedCase& c = GetParam();
  engine::LogCapture log;
  EXPECT_EQ(market(c.name, places_, 2).Index, c.index);
  EXPECT_EQ(log.contains("no warehouse is named", engine::LogLevel::Warning), c.index == 2);
}

INSTANTIATE_TEST_SUITE_P(Names, MarketPlaceServes,
                         testing::Values(ServedCase{"Inn", 1},              // the first of two warehouses of that name
                                         ServedCase{"Railway Station", 0},  // the scene's 2 is replaced even by 0
                                         ServedCase{"inn", 2},              // names are compared case and all
                                         ServedCase{"Inn ", 2}, ServedCase{"", 2}),
                         [](const testing::TestParamInfo<ServedCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(MarketPlaceTest, TheTrolleyReportedLastIsTrackedAndAnyTrolleyLeavingClearsIt) {
  MarketPlace& m = market("Inn", places_);
  Trolly* first = nullptr;
  Trolly* second = nullptr;
  engine::Collider& a = trolleyCollider("TrolleyA", first);
  engine::Collider& b = trolleyCollider("TrolleyB", second);
  engine::Object& tractor = world.createObject("Tractor");
  engine::Collider& stranger = collider("Trailler", &tractor);

  m.ReceiverEnter(a);
  EXPECT_TRUE(m.isTrailer);
  EXPECT_EQ(m.TempTrolly.get(), first);
  m.ReceiverEnter(b);
  m.ReceiverStay(a);
  EXPECT_EQ(m.TempTrolly.get(), first) << "the stay reported last wins";

  // Colliders on no trolley change nothing, whatever they are called.
  m.ReceiverEnter(stranger);
  m.ReceiverStay(stranger);
  m.ReceiverExit(stranger);
  EXPECT_TRUE(m.isTrailer);
  EXPECT_EQ(m.TempTrolly.get(), first);

  // B leaves while A is still inside: the zone forgets A until A's next stay.
  m.ReceiverExit(b);
  EXPECT_FALSE(m.isTrailer);
  EXPECT_EQ(m.TempTrolly.get(), nullptr);
  m.ReceiverStay(a);
  EXPECT_TRUE(m.isTrailer);
  EXPECT_EQ(m.TempTrolly.get(), first);

  world.destroy(first->object());
  frame();
  EXPECT_EQ(m.TempTrolly.get(), nullptr) << "a trolley that is gone is not held";
}

TEST_F(MarketPlaceTest, ItFindsAKindsPositionInItsWarehouseAndTellsThePlayerOfOneItDoesNotBuy) {
  struct Case {
    ProductNames kind;
    bool buys;
    int index;
    const char* note;
  };
  const char* refused = "Sorry we don't accept that type of product";
  const Case cases[] = {
      {ProductNames::Wheat, true, 1, ""},
      {ProductNames::Corn, true, 0, ""},
      {ProductNames::Milk, false, 0, refused},
      {ProductNames::Null, false, 0, ""},
  };
  MarketPlace& m = market("Silo", {{"Inn", {product(ProductNames::Meat, 200)}, {}},
                                   {"Silo",
                                    {product(ProductNames::Corn, 100), product(ProductNames::Wheat, 120),
                                     product(ProductNames::Wheat, 90)},
                                    {}}});
  ASSERT_EQ(m.Index, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(ProductName(c.kind));
    message->text.clear();
    int index = 7;
    EXPECT_EQ(m.checkingProductAvailble(c.kind, index), c.buys);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(note(), c.note);
  }

  // An Index that names no warehouse buys nothing rather than reading past the list.
  m.Index = 5;
  message->text.clear();
  int index = 7;
  EXPECT_FALSE(m.checkingProductAvailble(ProductNames::Wheat, index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(note(), refused);
}

// A carrier's colliders report a stay every physics step while it stands in the zone; here one
// frame is one step.
class MarketSaleTest : public MarketPlaceTest {
 protected:
  static constexpr double kStep = 0.02;
  /// `seconds` of physics steps with each of `inside` staying in the zone.
  void stay(MarketPlace& m, std::vector<engine::Collider*> inside, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
      for (engine::Collider* c : inside) m.ReceiverStay(*c);
      world.runFrames(1, kStep);
    }
  }
  int cash() const { return StoredKeys::TotalCash().get(settings); }
};

TEST_F(MarketSaleTest, AStoppedCarrierSellsItsWholeLoadOnceAtTheWarehousesPriceAndIsThenEmpty) {
  struct Case {
    float amount;
    float price;
    int paid;
  };
  // Price / 40 × amount, a half to the even coin.
  const Case cases[] = {{432, 120, 1296}, {10, 120, 30}, {1, 20, 0}, {1, 60, 2}, {1000, 90, 2250}};
  MarketPlace& m = market("Silo", {{"Silo", {product(ProductNames::Corn, 10), product(ProductNames::Wheat, 0)}, {}}});
  Trolly* trolley = nullptr;
  engine::Collider& bed = trolleyCollider("Trolley", trolley);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    m._StockManager->Warehouses[0].Products[1].Price = c.price;
    StoredKeys::TotalCash().set(settings, 500);
    ASSERT_EQ(trolley->AddLoad(ProductNames::Wheat, c.amount), c.amount);

    stay(m, {&bed}, 1.4);
    EXPECT_EQ(cash(), 500) << "not before it has stood for a moment";
    stay(m, {&bed}, 0.2);
    EXPECT_EQ(cash(), 500 + c.paid);
    EXPECT_EQ(gm->TotalCash->text, std::to_string(500 + c.paid)) << "the cash display follows";
    EXPECT_EQ(trolley->LoadAmount(), 0);
    EXPECT_EQ(trolley->LoadProduct(), ProductNames::Null);
    EXPECT_EQ(note(), "Sold " + std::to_string(static_cast<int>(c.amount)) + " Wheat at Silo for " + std::to_string(c.paid));

    // Loaded again while it stands: the stop has been dealt with, so it waits for a new one.
    trolley->AddLoad(ProductNames::Wheat, c.amount);
    stay(m, {&bed}, 3);
    EXPECT_EQ(cash(), 500 + c.paid);
    // Out of the zone, emptied, for the next case.
    world.runFrames(1, kStep);
    trolley->TakeLoad(c.amount);
  }
}

TEST_F(MarketSaleTest, AMovingCarrierSellsNothingUntilItHasStoodForAMoment) {
  StoredKeys::TotalCash().set(settings, 500);
  MarketPlace& m = market("Silo", {{"Silo", {product(ProductNames::Wheat, 120)}, {}}});
  Trolly* trolley = nullptr;
  engine::Collider& bed = trolleyCollider("Trolley", trolley);
  auto& body = trolley->object().addComponent<engine::RigidBody>();
  body.useGravity = false;
  trolley->AddLoad(ProductNames::Wheat, 40);

  body.setVelocity({2, 0, 0});
  stay(m, {&bed}, 3);
  EXPECT_EQ(cash(), 500) << "driving through the zone";
  // A creep reads as standing, and the moment counts from when it slowed.
  body.setVelocity({0.1f, 0, 0});
  stay(m, {&bed}, 1.4);
  EXPECT_EQ(cash(), 500);
  stay(m, {&bed}, 0.2);
  EXPECT_EQ(cash(), 500 + 120);
  EXPECT_EQ(trolley->LoadAmount(), 0);
}

TEST_F(MarketSaleTest, AnEmptyCarrierOrAKindTheWarehouseDoesNotBuySellsNothing) {
  StoredKeys::TotalCash().set(settings, 500);
  MarketPlace& m = market("Silo", {{"Silo", {product(ProductNames::Wheat, 120)}, {}}});
  Trolly* trolley = nullptr;
  engine::Collider& bed = trolleyCollider("Trolley", trolley);

  message->text.clear();
  stay(m, {&bed}, 2);
  EXPECT_EQ(cash(), 500);
  EXPECT_EQ(note(), "") << "an empty carrier is not even asked about";

  trolley->AddLoad(ProductNames::Rice, 300);
  m.ReceiverExit(bed);
  world.runFrames(1, kStep);
  stay(m, {&bed}, 2);
  EXPECT_EQ(cash(), 500);
  EXPECT_EQ(note(), "Sorry we don't accept that type of product");
  EXPECT_EQ(trolley->LoadAmount(), 300) << "the load stays on";
  message->text.clear();
  stay(m, {&bed}, 2);
  EXPECT_EQ(note(), "") << "told once a stop";
}

TEST_F(MarketSaleTest, OneColliderLeavingWhileTheOthersStayDoesNotBreakTheWaitButLeavingDoes) {
  StoredKeys::TotalCash().set(settings, 0);
  MarketPlace& m = market("Silo", {{"Silo", {product(ProductNames::Wheat, 40)}, {}}});
  Trolly* trolley = nullptr;
  engine::Collider& bed = trolleyCollider("Trolley", trolley);
  engine::Collider& drawbar = collider("Drawbar", &trolley->object());
  trolley->AddLoad(ProductNames::Wheat, 100);

  stay(m, {&bed, &drawbar}, 1);
  m.ReceiverExit(drawbar);
  EXPECT_FALSE(m.isTrailer);
  stay(m, {&bed}, 0.6);
  EXPECT_EQ(cash(), 100) << "the bed stayed in the zone all along";

  // A trolley that drives out before its moment sells nothing; back in, it waits afresh.
  trolley->AddLoad(ProductNames::Wheat, 100);
  stay(m, {&bed}, 1);
  world.runFrames(1, kStep);
  stay(m, {&bed}, 1.4);
  EXPECT_EQ(cash(), 100);
  stay(m, {&bed}, 0.2);
  EXPECT_EQ(cash(), 200);
}

}  // namespace
