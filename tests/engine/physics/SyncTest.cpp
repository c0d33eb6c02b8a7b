#include "PhysicsFixture.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;
using physicstest::ContactLog;
using physicstest::Journal;

namespace {

// A small farm: trigger tiles, static boxes, bodies that fall and rest, and kinematic carts
// that sweep across, every one listened to.
struct Farm {
  World world;
  PhysicsWorld physics{world};
  Journal journal;
  std::vector<Object*> tiles, blocks, crates, carts;

  Farm() {
    Object& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {60, 1, 60};
    for (int i = 0; i < 16; ++i) {
      Object& t = world.createObject("Tile" + std::to_string(i));
      t.transform().setPosition({static_cast<float>(i % 4) * 3 - 4.5f, 0.2f, static_cast<float>(i / 4) * 3 - 4.5f});
      auto& c = t.addComponent<BoxCollider>();
      c.size = {2.5f, 0.4f, 2.5f};
      c.isTrigger = true;
      t.addComponent<ContactLog>(journal, t.name());
      tiles.push_back(&t);
    }
    for (int i = 0; i < 3; ++i) {
      Object& b = world.createObject("Block" + std::to_string(i));
      b.transform().setPosition({static_cast<float>(i) * 4 - 4, 0.5f, 8});
      b.addComponent<BoxCollider>();
      b.addComponent<ContactLog>(journal, b.name());
      blocks.push_back(&b);
    }
    for (int i = 0; i < 3; ++i) {
      Object& c = world.createObject("Crate" + std::to_string(i));
      c.transform().setPosition({static_cast<float>(i) * 3 - 3, 2 + static_cast<float>(i), 0});
      c.addComponent<BoxCollider>().size = glm::vec3(0.8f);
      c.addComponent<RigidBody>();
      c.addComponent<ContactLog>(journal, c.name());
      crates.push_back(&c);
    }
    for (int i = 0; i < 2; ++i) {
      Object& k = world.createObject("Cart" + std::to_string(i));
      k.transform().setPosition({-6, 0.4f, static_cast<float>(i) * 6 - 3});
      k.addComponent<SphereCollider>().radius = 0.5f;
      k.addComponent<RigidBody>().isKinematic = true;
      k.addComponent<ContactLog>(journal, k.name());
      carts.push_back(&k);
    }
  }

  // One change, drawn from `r`; two farms given equal sources make equal changes.
  void change(Random& r) {
    Object& tile = *tiles[static_cast<std::size_t>(r.range(0, static_cast<int>(tiles.size())))];
    Object& cart = *carts[static_cast<std::size_t>(r.range(0, static_cast<int>(carts.size())))];
    const glm::vec3 somewhere{r.range(-6.f, 6.f), r.range(0.f, 1.f), r.range(-6.f, 6.f)};
    switch (r.range(0, 8)) {
      case 0: tile.transform().setPosition(somewhere); break;
      case 1: tile.getComponent<Collider>()->setEnabled(!tile.getComponent<Collider>()->enabled()); break;
      case 2: tile.setActive(!tile.activeSelf()); break;
      case 3: tile.setLayer(tile.layer() == 0 ? Layers::kHurdles : 0); break;
      case 4: cart.getComponent<RigidBody>()->movePosition(cart.transform().position() + glm::vec3(0.3f, 0, 0)); break;
      case 5: crates[0]->transform().setPosition(somewhere + glm::vec3(0, 2, 0)); break;
      case 6: {
        auto& c = *tile.getComponent<BoxCollider>();
        c.isTrigger = !c.isTrigger;
        c.markChanged();
        break;
      }
      case 7: {
        // A tile picked up by a cart and put down again: it changes between static and riding.
        Transform* onto = tile.transform().parent() ? nullptr : &cart.transform();
        tile.transform().setParent(onto);
        break;
      }
    }
  }

  std::vector<glm::vec3> poses() const {
    std::vector<glm::vec3> out;
    for (const auto& o : world.objects()) out.push_back(o->transform().position());
    return out;
  }
};

// The sync looks at a static collider only when it was told of a change; telling every collider
// every step (what a full sync would do) must give the very same contacts and poses.
TEST(IncrementalSync, MatchesAFullSyncOverRandomChanges) {
  Farm incremental, full;
  full.physics.layers().setCollides(Layers::kHurdles, Layers::kDefault, false);
  incremental.physics.layers().setCollides(Layers::kHurdles, Layers::kDefault, false);
  Random a(7), b(7);
  for (int step = 0; step < 400; ++step) {
    const int changes = a.range(0, 4);
    ASSERT_EQ(changes, b.range(0, 4));
    for (int i = 0; i < changes; ++i) {
      incremental.change(a);
      full.change(b);
    }
    for (const auto& o : full.world.objects()) {
      for (Collider* c : o->getComponents<Collider>()) c->markChanged();
    }
    incremental.world.frame(0.02);
    full.world.frame(0.02);
    ASSERT_EQ(incremental.journal, full.journal) << "after step " << step;
    ASSERT_EQ(incremental.poses(), full.poses()) << "after step " << step;
  }
  // The run did exercise contacts of every kind.
  auto heard = [&](const char* what) {
    return std::any_of(full.journal.begin(), full.journal.end(),
                       [&](const std::string& e) { return e.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(heard("trigger-enter"));
  EXPECT_TRUE(heard("trigger-exit"));
  EXPECT_TRUE(heard("collision-enter"));
  EXPECT_TRUE(heard("collision-exit"));
}

}  // namespace
