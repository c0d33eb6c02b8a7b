// The trolley as other components see it: a cargo trailer that bulk cargo is poured into.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/cargo/Trolly.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Trolley, ListsAGroupsDirectChildrenInOrder) {
  World world;
  Trolly& trolley = world.createObject("Trolley").addComponent<Trolly>();
  Object& group = world.createObject("Boxes", &trolley.transform());
  Object& first = world.createObject("A", &group.transform());
  Object& second = world.createObject("B", &group.transform());
  // A grandchild of the group, there to show that the listing does not descend into A.
  world.createObject("Inner", &first.transform());
  // The second entry has no group at all, and Get has to answer that with an empty list.
  trolley.trollyMaterials = {{"Boxes", &group}, {"None", nullptr}};
  EXPECT_EQ(trolley.trollyMaterials[0].Get(), (std::vector<Object*>{&first, &second})) << "direct children only";
  EXPECT_TRUE(trolley.trollyMaterials[1].Get().empty());
  EXPECT_EQ(trolley.GetTrollyAmountInValue(), 0);
}

TEST(Trolley, TakesOneProductUpToItsCapacityAndShowsThatProductsLookByItsShareAsItFillsAndEmpties) {
  World world;
  Trolly& trolley = world.createObject("Trolley").addComponent<Trolly>();
  // With four layers to a look, each layer stands for 100 units.
  trolley.MaxStorage = 400;
  auto look = [&](const char* name) {
    Object& group = world.createObject(name, &trolley.transform());
    // Layers start switched off, so any that show later were switched on by the trolley.
    for (int i = 0; i < 4; ++i) world.createObject("Layer", &group.transform()).setActive(false);
    trolley.trollyMaterials.push_back({name, &group});
    return &group;
  };
  Object* wheat = look("Wheat");
  Object* corn = look("Corn");
  auto shown = [](Object* group) {
    int n = 0;
    // Reads each layer's own switch, so the count does not depend on whether its parents are
    // active.
    for (Transform* t : group->transform().children()) n += t->object().activeSelf();
    return n;
  };

  // Part layers count as whole ones: 1 of 400 units shows 1 layer, 200 show 2 and 400 show 4.
  EXPECT_EQ(trolley.AddLoad(ProductNames::Wheat, 1), 1);
  EXPECT_EQ(shown(wheat), 1) << "the first layer from the first unit";
  EXPECT_EQ(trolley.AddLoad(ProductNames::Corn, 50), 0) << "it holds wheat";
  EXPECT_EQ(shown(corn), 0);
  EXPECT_EQ(trolley.AddLoad(ProductNames::Wheat, 199), 199);
  EXPECT_EQ(shown(wheat), 2);
  // It already holds 1 + 199 = 200, so 200 of the 500 offered fit, and the return value is what
  // was taken, not what was offered.
  EXPECT_EQ(trolley.AddLoad(ProductNames::Wheat, 500), 200) << "only what fits";
  EXPECT_EQ(shown(wheat), 4);
  EXPECT_EQ(trolley.GetTrollyAmount(), 400);
  EXPECT_EQ(trolley.LoadProduct(), ProductNames::Wheat);
  EXPECT_EQ(trolley.AddLoad(ProductNames::Wheat, 1), 0);

  // 400 − 250 leaves 150 units, one and a half layers, shown as 2.
  EXPECT_EQ(trolley.TakeLoad(250), 250);
  EXPECT_EQ(shown(wheat), 2);
  EXPECT_EQ(trolley.TakeLoad(400), 150) << "no more than it holds";
  EXPECT_EQ(shown(wheat), 0);
  EXPECT_EQ(trolley.LoadAmount(), 0);
  // The product is cleared with the last unit; otherwise the corn below would be refused as it was
  // while wheat was aboard.
  EXPECT_EQ(trolley.LoadProduct(), ProductNames::Null);
  EXPECT_EQ(trolley.AddLoad(ProductNames::Corn, 50), 50) << "an emptied trolley takes any product";
  EXPECT_EQ(shown(corn), 1);
}

}  // namespace
