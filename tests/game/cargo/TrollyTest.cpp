// The trolley as other components see it: a cargo trailer that holds no cargo of its own.

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/cargo/Trolly.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Trolley, ReportsNoCargoWhateverItsOperationsAreAskedAndListsItsGroupsChildrenInOrder) {
  World world;
  Trolly& trolley = world.createObject("Trolley").addComponent<Trolly>();
  Object& group = world.createObject("Boxes", &trolley.transform());
  Object& first = world.createObject("A", &group.transform());
  Object& second = world.createObject("B", &group.transform());
  world.createObject("Inner", &first.transform());
  trolley.trollyMaterials = {{"Boxes", &group}, {"None", nullptr}};

  trolley.AddingMaterial();
  trolley.ChangingTrollyAmount();
  trolley.BoxMaterialShow(3);
  EXPECT_EQ(trolley.GetTrollyAmount(), 0);
  EXPECT_EQ(trolley.GetTrollyAmountInValue(), 0);
  EXPECT_EQ(trolley.trollyMaterials[0].Get(), (std::vector<Object*>{&first, &second})) << "direct children only";
  EXPECT_TRUE(trolley.trollyMaterials[1].Get().empty());
}

}  // namespace
