/*
 * Checks the keys that saved progress is filed under, from the key objects alone up to a
 * component's access to them. It first compares texts, kinds and initial values, then runs keys
 * against settings held in memory, and last looks up those settings through a world. State lives
 * in objects local to each test, so the tests can run in any order.
 */
#include "game/persistence/StoredKeys.h"

#include "engine/core/World.h"
#include "engine/persist/MemorySettings.h"
#include "game/persistence/FirstStart.h"
#include "game/persistence/Store.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The texts are what saved games hold: a changed letter would lose the player's progress.
TEST(StoredKeys, PlainKeysHaveTheirExactTextsKindsAndInitialValues) {
  using namespace StoredKeys;
  struct IntCase {
    const IntKey& key;
    const char* text;
    // Empty and 0 are different: createIfAbsent() writes an initial 0, but writes nothing for a
    // key whose initial value is empty.
    std::optional<int> initial;
  };
  for (const IntCase& c :
       {IntCase{CurrentLevel(), "CurrentLevel", 1}, IntCase{UnlockLevel(), "UnlockLevel", 1},
        IntCase{TotalCash(), "TotalCash", 1000}, IntCase{isLevelSelection(), "isLevelSelection", 0},
        IntCase{DayAndNight(), "DayAndNight", 1}, IntCase{Night(), "Night", std::nullopt},
        IntCase{Privacy(), "Privacy", std::nullopt}, IntCase{SelectedPlayer(), "SelectedPlayer", 0},
        IntCase{SelectedCatagory(), "SelectedCatagory", 0}, IntCase{PlayCar(), "PlayCar", std::nullopt},
        IntCase{ColorStore(), "ColorStore", std::nullopt}}) {
    EXPECT_EQ(c.key.text(), c.text);
    EXPECT_EQ(c.key.initial(), c.initial) << c.text;
    EXPECT_EQ(c.key.kind(), KeyKind::Int);
  }
  for (const FloatKey* key : {&IsMusicAuio(), &IsSoundAuio()}) {
    EXPECT_EQ(key->kind(), KeyKind::Float);
    EXPECT_EQ(key->initial(), 1.0f) << key->text();
  }
  EXPECT_EQ(IsMusicAuio().text(), "IsMusicAuio");
  EXPECT_EQ(IsSoundAuio().text(), "IsSoundAuio");

  // Six keys must give six different texts, so two records sharing one text would fail the
  // comparison. DefaultSurfaceTile() is the one stored under a text unlike its function's name.
  std::set<std::string> records;
  for (const RecordKey* key : {&mystorage(), &save(), &TutorialSystem(), &text(), &data(), &DefaultSurfaceTile()}) {
    EXPECT_EQ(key->kind(), KeyKind::Record);
    records.insert(key->text());
  }
  EXPECT_EQ(records, (std::set<std::string>{"mystorage", "save", "TutorialSystem", "text", "data", "KR"}));
}

TEST(StoredKeys, CompositeKeysConcatenateTheirPartsInPlainDecimal) {
  using namespace StoredKeys;
  struct Case {
    IntKey key;
    const char* text;
  };
  // Nothing separates the parts, so a name that ends in a digit runs into the number: "Lock1" with
  // 1 gives "Lock11".
  for (const Case& c :
       {Case{CatagoryElementLock(0, 2), "Catagory0ElementLock2"},
        Case{CatagoryElementLock(12, 0), "Catagory12ElementLock0"},
        Case{CatagoryElementLock(1, 10), "Catagory1ElementLock10"}, Case{SelectedPlayer(3), "SelectedPlayer3"},
        Case{WeatherLock(0), "WeatherLock0"}, Case{WeatherLock(1), "WeatherLock1"},
        Case{ColorLock("RedLock", 2), "RedLock2"}, Case{ColorLock("Lock1", 1), "Lock11"}}) {
    EXPECT_EQ(c.key.text(), c.text);
  }
  EXPECT_EQ(CatagoryElementLock(3, 4).initial(), 0);
  // With an index the key has no initial value, whereas SelectedPlayer() without one starts at 0.
  EXPECT_EQ(SelectedPlayer(0).initial(), std::nullopt);
  EXPECT_EQ(SceneRecord("Tile_7").text(), "Tile_7");
}

TEST(StoredKeys, ReadsWritesAndCreationFollowTheStoreConventions) {
  using namespace StoredKeys;
  engine::MemorySettings settings;
  // The initial value is not a default for reading: the 1000 shows up only once createIfAbsent()
  // has written it.
  EXPECT_EQ(TotalCash().get(settings), 0) << "absent reads 0";
  EXPECT_EQ(IsMusicAuio().get(settings), 0.0f);
  EXPECT_EQ(mystorage().get(settings), "");

  EXPECT_TRUE(TotalCash().createIfAbsent(settings));
  EXPECT_EQ(TotalCash().get(settings), 1000);
  TotalCash().set(settings, 40);
  EXPECT_FALSE(TotalCash().createIfAbsent(settings)) << "an existing key keeps its value";
  EXPECT_EQ(TotalCash().get(settings), 40);

  EXPECT_FALSE(Privacy().createIfAbsent(settings)) << "keys without an initial value only appear when written";
  EXPECT_FALSE(Privacy().has(settings));
  Privacy().set(settings, 0);
  EXPECT_TRUE(Privacy().has(settings)) << "presence is what counts, whatever the value";

  // The kinds are kept apart: a float under an int key does not read as that int.
  settings.setFloat(CurrentLevel().text(), 3.0f);
  // The int read gives 0 rather than 3, yet the key counts as present, so createIfAbsent() does
  // not write the initial 1 over the float.
  EXPECT_EQ(CurrentLevel().get(settings), 0);
  EXPECT_TRUE(CurrentLevel().has(settings));
  EXPECT_FALSE(CurrentLevel().createIfAbsent(settings));
}

TEST(StoredKeys, FirstStartTableNamesEachCreatedKeyOnceInOrder) {
  using namespace StoredKeys;
  const auto& steps = FirstStartOrder();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().creator, "MenuManager");
  std::set<std::string> seen;
  for (const FirstStartStep& step : steps) {
    // insert() reports false for a text already in the set, so a repeat fails whether it is in the
    // same step or a later one.
    for (const std::string& key : step.keys) EXPECT_TRUE(seen.insert(key).second) << key;
  }
  // The first entry is a pattern: the table names the whole family of element locks once, with
  // placeholders for category and element.
  for (const std::string& key : {std::string("Catagory{c}ElementLock{e}"), CurrentLevel().text(), mystorage().text()}) {
    EXPECT_TRUE(seen.count(key)) << key;
  }
}

TEST(Store, ComponentsReachTheSettingsThroughTheirWorld) {
  engine::World bare;
  EXPECT_EQ(Store::of(bare), nullptr);

  engine::World world;
  engine::MemorySettings settings;
  Store store(settings);
  world.addSubsystem(store);
  EXPECT_EQ(Store::of(world), &settings);
  // The store is declared after the world and so is destroyed before it; it is taken out while
  // both still exist.
  world.removeSubsystem(store);
}

}  // namespace
