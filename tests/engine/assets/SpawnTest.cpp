/*
 * Creates object trees at run time, from templates and by copying live objects, and checks where
 * they land, where their references point and what their hooks saw. The spawn calls take only a
 * world, not a library, so they depend on the fixture having added the library to that world as a
 * subsystem. References within a tree must lead to the new tree's own parts, and those to other
 * objects must stay as they are. The last tests feed a written object back in as a template and
 * let a component do the spawning.
 */
#include "AssetFixture.h"

#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/Spawn.h"
#include "engine/assets/SpawnOnStart.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <gmock/gmock.h>

using namespace engine;
using assettest::AssetTest;
using assettest::Lamp;
using testing::ElementsAre;

namespace {

// The root's brightness of 2 differs from Lamp's default of 1, so a hook that ran before the
// fields were filled would have noted 1.
constexpr const char* kCart = R"({"name": "Cart", "transform": {"position": {"x": 0, "y": 1, "z": 0}},
  "components": [{"type": "Lamp", "fields": {"partner": "Cart/Wheel:Lamp", "target": "Cart/Axle", "brightness": 2}}],
  "children": [{"name": "Wheel", "components": [{"type": "Lamp", "fields": {"target": "Cart/Axle"}}]}, {"name": "Axle"}]})";

// Compares by component with a tolerance of 1e-4, since poses pass through parent transforms and
// quaternions.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }

}  // namespace

// The first cart keeps the template's local (0, 1, 0) under a parent at z 10, giving (0, 1, 10).
// The second gets a world pose, which replaces the template's offset and is not shifted by the
// parent, so it stands at exactly (3, 0, 0).
TEST_F(AssetTest, SpawnedTemplatesPointIntoThemselvesAndGoWhereAsked) {
  write("templates/Cart.json", kCart);
  Object& yard = world.createObject("Yard");
  yard.transform().setPosition({0, 0, 10});

  Object* first = spawnTemplate(world, "Cart", &yard.transform());
  Object* second = spawnTemplate(world, "Cart", Placement{&yard.transform(), glm::vec3(3, 0, 0), eulerToQuat({0, 90, 0})});
  ASSERT_TRUE(first && second);
  EXPECT_THAT(childNames(yard), ElementsAre("Cart", "Cart"));
  // Without a pose the template's local placement holds under the parent; with one, the world pose.
  EXPECT_TRUE(near(first->transform().position(), {0, 1, 10}));
  EXPECT_TRUE(near(second->transform().position(), {3, 0, 0}));
  EXPECT_TRUE(near(second->transform().eulerAngles(), {0, 90, 0}));

  Lamp& lamp = *second->getComponent<Lamp>();
  // Searched from the second cart's own transform, because both carts have the same name and a
  // path from Yard would not tell them apart.
  Lamp& wheel = *second->transform().find("Wheel")->object().getComponent<Lamp>();
  EXPECT_EQ(lamp.partner, &wheel);
  EXPECT_EQ(wheel.target, &second->transform().find("Axle")->object());
  EXPECT_EQ(lamp.brightnessAtCreate, 2);
  EXPECT_TRUE(lamp.targetAtCreate);

  LogCapture log;
  // A failed spawn returns null and logs an error instead of throwing, so callers have to check
  // the result.
  EXPECT_EQ(spawnTemplate(world, "Ghost"), nullptr);
  EXPECT_EQ(spawnTemplate(world, "../scenes/Farm"), nullptr);
  EXPECT_TRUE(log.contains("no template named 'Ghost'", LogLevel::Error));
  EXPECT_TRUE(log.contains("'../scenes/Farm' is not a template name", LogLevel::Error));
}

// The references are set up to cover each direction: parent to child, child to parent, a list that
// mixes inside and outside objects, and one to the root itself.
TEST_F(AssetTest, CopiesRepointInsideReferencesAndKeepOutsideOnes) {
  Object& outside = world.createObject("Outside");
  Object& root = world.createObject("Root");
  Object& child = world.createObject("Child", &root.transform());
  Object& sleeper = world.createObject("Sleeper", &root.transform());
  sleeper.setActive(false);
  root.setTag("Cargo");
  root.setLayer(4);
  child.transform().setLocalPosition({1, 2, 3});
  child.transform().setLocalScale({2, 2, 2});
  auto& rootLamp = root.addComponent<Lamp>();
  root.addComponent<assettest::Unlisted>();
  auto& childLamp = child.addComponent<Lamp>();
  rootLamp.brightness = 5;
  rootLamp.target = child;
  rootLamp.partner = childLamp;
  rootLamp.chain = {child, outside, root};
  childLamp.target = outside;
  childLamp.partner = rootLamp;
  childLamp.setEnabled(false);
  world.frame(1.0 / 60);

  LogCapture log;
  Object* copy = instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.contains("assettest::Unlisted is not a registered component type", LogLevel::Error));
  EXPECT_EQ(copy->getComponent<assettest::Unlisted>(), nullptr);

  // Without a Placement the copy has no parent.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_THAT(childNames(*copy), ElementsAre("Child", "Sleeper"));
  EXPECT_EQ(copy->tag(), "Cargo");
  EXPECT_EQ(copy->layer(), 4);
  Object& copiedChild = copy->transform().child(0)->object();
  EXPECT_EQ(copiedChild.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copiedChild.transform().localScale(), glm::vec3(2));
  EXPECT_FALSE(copy->transform().child(1)->object().activeSelf());

  Lamp& lamp = *copy->getComponent<Lamp>();
  Lamp& copiedChildLamp = *copiedChild.getComponent<Lamp>();
  EXPECT_EQ(lamp.brightness, 5);
  EXPECT_EQ(lamp.target, &copiedChild);
  EXPECT_EQ(lamp.partner, &copiedChildLamp);
  ASSERT_EQ(lamp.chain.size(), 3u);
  EXPECT_EQ(lamp.chain[0], &copiedChild);
  EXPECT_EQ(lamp.chain[1], &outside);
  // The original's chain held its own root, so the copy's chain holds the copy.
  EXPECT_EQ(lamp.chain[2], copy);
  EXPECT_EQ(copiedChildLamp.target, &outside);
  EXPECT_EQ(copiedChildLamp.partner, &lamp);
  EXPECT_FALSE(copiedChildLamp.enabled());
  // Hooks ran once the copy was complete and its references re-pointed.
  EXPECT_TRUE(lamp.targetAtCreate);
  EXPECT_EQ(lamp.brightnessAtCreate, 5);
  // enables is not among the fields that describe lists, so the 1 counts the copy's own onEnable.
  EXPECT_EQ(lamp.enables, 1);
  EXPECT_EQ(copiedChildLamp.enables, 0);
  // The original is untouched.
  EXPECT_EQ(rootLamp.target, &child);
  EXPECT_EQ(childLamp.partner, &rootLamp);

  // A copy placed inside its own original copies the tree as it was, once.
  const std::size_t before = world.objects().size();
  // The position is in world space, so the moved and scaled Child does not alter it. The rotation
  // is left unset.
  Object* nested = instantiate(root, Placement{&child.transform(), glm::vec3(0, 5, 0), std::nullopt});
  ASSERT_NE(nested, nullptr);
  // Three for Root, Child and Sleeper. The new tree hangs under Child, which is itself being
  // copied, so a copy that took in its own output would add more.
  EXPECT_EQ(world.objects().size(), before + 3);
  EXPECT_EQ(nested->transform().parent(), &child.transform());
  EXPECT_TRUE(near(nested->transform().position(), {0, 5, 0}));
  EXPECT_EQ(nested->getComponent<Lamp>()->target, &nested->transform().child(0)->object());
}

// The cart is renamed and changed while live, then written out. Brightness 8, not the file's 2,
// shows that current values are written, and the target shows that references still resolve after
// the root's new name.
TEST_F(AssetTest, AWrittenObjectWorksAsATemplate) {
  write("templates/Cart.json", kCart);
  Object* cart = spawnTemplate(world, "Cart");
  ASSERT_NE(cart, nullptr);
  cart->setName("Wagon");
  cart->getComponent<Lamp>()->brightness = 8;
  write("templates/Wagon.json", dumpJson(writeObject(*cart, library.components()), 2));

  Object* wagon = spawnTemplate(world, "Wagon");
  ASSERT_NE(wagon, nullptr);
  EXPECT_NE(wagon, cart);
  EXPECT_EQ(wagon->getComponent<Lamp>()->brightness, 8);
  EXPECT_EQ(wagon->getComponent<Lamp>()->target, &wagon->transform().find("Axle")->object());
  EXPECT_EQ(writeObject(*wagon, library.components()), writeObject(*cart, library.components()));
}

// Row stands at x 10 with a spacing of 2 in z, so the three carts stand at z 0, 2 and 4. Yard is
// only their parent. The template's own y of 1 gives way to the row's 0.
TEST_F(AssetTest, SpawnOnStartPlacesARowOfCopies) {
  write("templates/Cart.json", kCart);
  SceneLoader loader(world, library);
  loader.loadSceneText(R"({"objects": [
    {"name": "Yard"},
    {"name": "Row", "transform": {"position": {"x": 10, "y": 0, "z": 0}},
     "components": [{"type": "SpawnOnStart", "fields": {"prefab": "Cart", "count": 3, "spacing": {"x": 0, "y": 0, "z": 2}, "parent": "Yard"}}]}
  ]})",
                       "row");
  ASSERT_THAT(loader.errors(), testing::IsEmpty());
  // One frame is enough here, since the objects are in the world before it begins.
  world.frame(1.0 / 60);
  const auto& spawned = world.findPath("Row")->getComponent<SpawnOnStart>()->spawned();
  ASSERT_EQ(spawned.size(), 3u);
  EXPECT_THAT(childNames(at("Yard")), ElementsAre("Cart", "Cart", "Cart"));
  for (std::size_t i = 0; i < spawned.size(); ++i) {
    EXPECT_TRUE(near(spawned[i]->transform().position(), {10, 0, 2.0f * i})) << i;
  }
}
