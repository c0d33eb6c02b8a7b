// The vehicle store on a small catalogue built in code: first-start keys, buying and selecting,
// paging across categories, its messages, painting, and the advert unlocks and cash.

#include "game/store/StoreManagerAdvance.h"

#include "engine/core/World.h"
#include "engine/persist/MemorySettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuManager.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "game/store/StoreCamera.h"
#include "packages/adverts/FakeAdService.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace StoredKeys;

// Wires up by hand the menu, the shop and the objects they show, with the menu and the shop on the
// same object. The tests call the shop's button methods directly and then read back the settings,
// the panels and the fake advert service.
class VehicleStore : public ::testing::Test {
 protected:
  // A quarter second, so twelve frames are the three seconds of a message.
  static constexpr double kFrame = 0.25;

  VehicleStore() {
    world.addSubsystem(store);
    ads = &world.createObject("Ads").addComponent<adverts::FakeAdService>();
    engine::Object& root = world.createObject("Menu");
    menu = &root.addComponent<MenuManager>();
    shop = &root.addComponent<StoreManagerAdvance>();
    menu->StorePanel = &world.createObject("StorePanel");
    menu->ColorSelectPanel = &world.createObject("ColorPanel");
    menu->ColorSelectPanel->setActive(false);

    engine::Object& bar = world.createObject("CashBar");
    // The text sits under a bar of its own, so hiding the bar leaves the text's own flag alone;
    // the tests have to ask activeInHierarchy() to see it.
    shop->TotalCash = &world.createObject("Cash", &bar.transform()).addComponent<engine::Text>();
    shop->_PriceText = &world.createObject("Price").addComponent<engine::Text>();
    engine::Object& buy = world.createObject("Buy");
    buy.addComponent<engine::Image>();
    shop->btnBuy = &buy.addComponent<engine::Button>();
    shop->LockImage = &world.createObject("Padlock").addComponent<engine::Image>();
    // The two pictures have names only so that mainPicture() can tell whether the main button
    // currently buys or selects.
    shop->BuyImage.name = "buy";
    shop->NextImage.name = "select";
    shop->_DialoguePanel = &world.createObject("Dialogue");
    world.createObject("Text", &shop->_DialoguePanel->transform()).addComponent<engine::Text>();
    shop->_DialoguePanel->setActive(false);
    shop->cam = &world.createObject("Camera").addComponent<StoreCamera>();

    // Tractors 0..4 (prices 0, 250, 400, 600, 800) and harvesters 0..1 (1000, 50).
    _StoreElementCatagories tractors{"Tractors", {}}, harvesters{"Harvesters", {}};
    // T0 is free and the others cost 50 + 200 × i: 250 for T1, 450 for T2, 650 for T3 and 850 for
    // T4.
    for (int i = 0; i < 5; ++i) tractors.Elements.push_back(element("T" + std::to_string(i), i == 0 ? 0.f : 50.f + 200.f * i));
    harvesters.Elements = {element("H0", 1000), element("H1", 50)};
    shop->StoreElements = {tractors, harvesters};
    // Only four display models for five tractors, so that the last tractor has none to paint.
    for (int i = 0; i < 4; ++i) {
      engine::Object& model = world.createObject("Model" + std::to_string(i));
      auto& body = world.createObject("Body", &model.transform()).addComponent<engine::MeshRenderer>();
      body.meshShape = engine::MeshShape::box({1, 1, 1});
      body.materialSettings = {engine::MaterialSettings::of({0.5f, 0.5f, 0.5f, 1}), engine::MaterialSettings::of({0.5f, 0.5f, 0.5f, 1})};
      shop->stores.emplace_back(&model);
    }
    // The names matter, because the key of an opened colour is built from the overlay's name and
    // the vehicle's index.
    for (int k = 0; k < 4; ++k) shop->Locks.emplace_back(&world.createObject("L" + std::to_string(k)));
  }

  // The view object made here is what the camera is given as its target. The three figures after
  // the price are the same for every vehicle, and no test here checks them.
  _StoreElementProperties element(const std::string& name, float price) {
    return {name, price, 80, 30, 3000, &world.createObject("View" + name)};
  }
  void frame(int n = 1) { world.runFrames(n, kFrame); }
  /// The menu's first frame, then the store opened as Play opens it.
  void start(int cash = -1) {
    // Written before the first frame, so that the first start finds the key and keeps it. A
    // negative amount leaves the key absent, and the first start then creates it with 1000.
    if (cash >= 0) TotalCash().set(settings, cash);
    frame();
    menu->OnclickStore();
    frame();
  }
  // A hidden panel counts as no message, whatever text it still holds.
  std::string message() const {
    const engine::Object& panel = *shop->_DialoguePanel;
    return panel.activeSelf() ? panel.transform().child(0)->object().getComponent<engine::Text>()->text : "";
  }
  std::string mainPicture() const { return shop->btnBuy->getComponent<engine::Image>()->picture.name; }
  glm::vec4 paint(int model, std::size_t slot) {
    return shop->stores[static_cast<std::size_t>(model)]->transform().child(0)->object().getComponent<engine::MeshRenderer>()->materials()[slot]->colour;
  }
  // Goes forward until the position is shown. Next() wraps round, so the position must be one that
  // holds an element; for any other the loop would never end.
  void showPosition(int catagory, int index) {
    while (shop->CatagoryIndex != catagory || shop->Index != index) shop->Next();
  }

  engine::MemorySettings settings;
  Store store{settings};
  // Owns the components that the pointers below refer to. It is declared after the settings and
  // the store, so it is destroyed before them.
  engine::World world;
  adverts::FakeAdService* ads = nullptr;
  MenuManager* menu = nullptr;
  StoreManagerAdvance* shop = nullptr;
};

TEST_F(VehicleStore, TheFirstStartOwnsTheFirstOfEachCategoryAndALaterStartKeepsWhatWasBought) {
  start();
  EXPECT_EQ(TotalCash().get(settings), 1000);
  for (int e = 0; e < 5; ++e) EXPECT_EQ(CatagoryElementLock(0, e).get(settings), e == 0 ? 1 : 0) << e;
  EXPECT_EQ(CatagoryElementLock(1, 0).get(settings), 1);
  EXPECT_EQ(CatagoryElementLock(1, 1).get(settings), 0);
  // A locked vehicle has a stored 0, not a missing key; get() alone would give 0 for both.
  EXPECT_TRUE(CatagoryElementLock(1, 1).has(settings));
  EXPECT_TRUE(SelectedPlayer().has(settings));
  EXPECT_EQ(SelectedCatagory().get(settings), 0);
  EXPECT_EQ(shop->TotalCash->text, "1000");
  EXPECT_EQ(mainPicture(), "select") << "the first vehicle is owned";
  EXPECT_FALSE(shop->Locks[0]->activeSelf()) << "the start hides lock overlay 0";
  EXPECT_EQ(shop->cam->target.get(), shop->StoreElements[0].Elements[0]._Object.get());

  // A second visit leaves the keys alone.
  CatagoryElementLock(0, 3).set(settings, 1);
  TotalCash().set(settings, 40);
  // Calling the start again stands in for a later visit. The keys now exist, so neither the bought
  // tractor nor the 40 left in cash may be reset.
  shop->onStart();
  EXPECT_EQ(CatagoryElementLock(0, 3).get(settings), 1);
  EXPECT_EQ(TotalCash().get(settings), 40);
}

TEST_F(VehicleStore, BuyingWithExactlyThePriceLeavesNothingAndTheMainButtonThenSelects) {
  // Exactly the price of T1, which checks the edge of the comparison: 250 against 250 must buy and
  // leave 0.
  start(250);
  shop->Next();
  ASSERT_EQ(shop->element()->_Price, 250);
  EXPECT_EQ(mainPicture(), "buy");
  EXPECT_TRUE(shop->LockImage->object().activeSelf());
  EXPECT_EQ(shop->_PriceText->text, "250");

  shop->Buy();
  EXPECT_EQ(TotalCash().get(settings), 0);
  EXPECT_EQ(CatagoryElementLock(0, 1).get(settings), 1);
  EXPECT_EQ(message(), StoreManagerAdvance::kPurchased);
  EXPECT_EQ(mainPicture(), "select") << "still on the same page, now owned";
  EXPECT_FALSE(shop->LockImage->object().activeSelf());
  EXPECT_TRUE(menu->StorePanel->activeSelf());

  // The next vehicle costs more than is left: nothing changes but the message.
  shop->Next();
  shop->Buy();
  EXPECT_EQ(message(), StoreManagerAdvance::kNotEnoughCash);
  EXPECT_EQ(TotalCash().get(settings), 0);
  EXPECT_EQ(CatagoryElementLock(0, 2).get(settings), 0);

  // Selecting the bought one stores it and opens the colour panel alone, without the cash bar.
  shop->Previous();
  shop->Buy();
  // On an owned vehicle Buy() selects instead of charging. Three keys record the choice: the
  // vehicle to play with, the index chosen within category 0, and the category itself.
  EXPECT_EQ(PlayCar().get(settings), 1);
  EXPECT_EQ(SelectedPlayer(0).get(settings), 1);
  EXPECT_EQ(SelectedCatagory().get(settings), 0);
  EXPECT_TRUE(menu->ColorSelectPanel->activeSelf());
  EXPECT_FALSE(menu->StorePanel->activeSelf());
  EXPECT_FALSE(shop->TotalCash->object().activeInHierarchy());
  shop->BackToMenu();
  EXPECT_TRUE(shop->TotalCash->object().activeInHierarchy());
  // Above are two Next(), three Buy(), one Previous() and one BackToMenu(), besides opening the
  // store. The bound is a minimum, not an exact count.
  EXPECT_GE(ads->interstitialCount(), 6) << "every store button asks for an interstitial";
}

TEST_F(VehicleStore, PagingWrapsAcrossCategoriesBothWays) {
  start();
  struct Step {
    bool next;
    int catagory, index;
  };
  // Back from the very first vehicle leads to the last of the last category, (1, 1); forward from
  // there returns to (0, 0).
  const Step steps[] = {{false, 1, 1}, {false, 1, 0}, {false, 0, 4}, {true, 1, 0}, {true, 1, 1}, {true, 0, 0}, {true, 0, 1}};
  for (const Step& s : steps) {
    s.next ? shop->Next() : shop->Previous();
    EXPECT_EQ(shop->CatagoryIndex, s.catagory);
    EXPECT_EQ(shop->Index, s.index);
    EXPECT_EQ(shop->cam->target.get(), shop->element()->_Object.get()) << "the camera flies to the shown vehicle";
  }
  EXPECT_EQ(shop->_PriceText->text, "250");

  // A category without elements (a scene in error) is passed over both ways.
  shop->StoreElements.insert(shop->StoreElements.begin() + 1, _StoreElementCatagories{"Empty", {}});
  showPosition(0, 4);
  shop->Next();
  EXPECT_EQ(shop->CatagoryIndex, 2);
  EXPECT_EQ(shop->Index, 0);
  shop->Previous();
  EXPECT_EQ(shop->CatagoryIndex, 0);
  EXPECT_EQ(shop->Index, 4);
}

TEST_F(VehicleStore, ASecondMessageReplacesTheFirstAndStaysItsOwnThreeSeconds) {
  start(0);
  shop->Next();
  shop->Buy();
  EXPECT_EQ(message(), StoreManagerAdvance::kNotEnoughCash);
  // Eight frames are two seconds. The second message then starts, and eight frames later the first
  // one's time has been over for a second while the second has one left; a timer left running from
  // the first would have hidden it. The last four frames complete its own three seconds.
  frame(8);
  shop->AddCashWatchVideo();
  EXPECT_EQ(message(), StoreManagerAdvance::kWatchToGetCash);
  frame(8);
  EXPECT_EQ(message(), StoreManagerAdvance::kWatchToGetCash) << "past the first message's three seconds";
  frame(4);
  EXPECT_EQ(message(), "");
}

TEST_F(VehicleStore, AColourCodePaintsTheShownModelAndAnyCodeIsStored) {
  start();
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1};
  const glm::vec4 red{0.7294118f, 0.13333334f, 0.13333334f, 1};
  const glm::vec4 green{0, 0.45490196f, 0, 1};

  showPosition(0, 2);
  shop->ColorSelectBtn(1);
  EXPECT_EQ(paint(2, 1), red) << "model 2 takes its paint on its second material";
  EXPECT_EQ(paint(2, 0), grey);
  EXPECT_EQ(ColorStore().get(settings), 1);

  showPosition(0, 3);
  shop->ColorSelectBtn(4);
  EXPECT_EQ(paint(3, 0), green);
  shop->ColorSelectBtn(7);
  EXPECT_EQ(paint(3, 0), green) << "a code past the colours paints nothing";
  EXPECT_EQ(ColorStore().get(settings), 7) << "but is stored";

  // Position 4 has no display model to paint.
  showPosition(0, 4);
  shop->ColorSelectBtn(0);
  EXPECT_EQ(ColorStore().get(settings), 0);
  // Code 0 is stored although there is nothing to paint, and no model's first material may have
  // turned black because of it.
  for (int m = 0; m < 4; ++m) EXPECT_NE(paint(m, 0), glm::vec4(0, 0, 0, 1)) << m;
}

TEST_F(VehicleStore, AColourAdvertOpensThatColourForTheShownVehicleOnly) {
  start();
  shop->Next();
  shop->ColorLock(2);
  ASSERT_EQ(ads->rewardedRequests().size(), 1u);
  EXPECT_EQ(ads->rewardedRequests()[0].kind, 3);
  EXPECT_TRUE(ads->grant(0));
  EXPECT_FALSE(shop->Locks[2]->activeSelf());
  // The 1 is the index of the vehicle shown, so the key's text is "L21". It belongs to this
  // vehicle alone, and paging sets the overlays again from the keys of the vehicle it arrives at.
  EXPECT_EQ(ColorLock("L2", 1).get(settings), 1);

  shop->Next();
  EXPECT_TRUE(shop->Locks[2]->activeSelf()) << "the next vehicle has its own locks";
  // The start hid overlay 0 for the first vehicle; for this one it is still in place.
  EXPECT_TRUE(shop->Locks[0]->activeSelf());
  shop->Previous();
  EXPECT_FALSE(shop->Locks[2]->activeSelf());

  // A lock that is not there gets nothing.
  shop->ColorLock(9);
  // The advert itself is granted, so it is the shop that has to notice, when the reward arrives,
  // that there is no overlay 9 among its four.
  EXPECT_TRUE(ads->grant(1));
  EXPECT_FALSE(ColorLock("L9", 1).has(settings));
}

TEST_F(VehicleStore, AdvertsAddCash) {
  start(100);
  shop->Addcoins();
  ASSERT_EQ(ads->rewardedRequests().at(0).kind, 2);
  EXPECT_EQ(TotalCash().get(settings), 100) << "nothing before the reward";
  ads->grant(0);
  // The reward for this advert is 500.
  EXPECT_EQ(TotalCash().get(settings), 600);
  frame();
  // Adds 200 at once and makes no advert request, so the next Addcoins() is request 1.
  shop->RewardForWatchVideo();
  EXPECT_EQ(TotalCash().get(settings), 800);
  EXPECT_EQ(shop->TotalCash->text, "800");

  // A closed advert grants nothing.
  shop->Addcoins();
  ads->fail(1);
  EXPECT_EQ(TotalCash().get(settings), 800);

  // Cash at the top of its range stays there instead of wrapping round to a debt.
  TotalCash().set(settings, std::numeric_limits<std::int32_t>::max() - 10);
  shop->Addcoins();
  // Requests are numbered from 0 and the failed one counts too, so this is number 2. Adding 500 to
  // 2147483637 would pass the limit of 2147483647, where the cash stops.
  ads->grant(2);
  EXPECT_EQ(TotalCash().get(settings), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
