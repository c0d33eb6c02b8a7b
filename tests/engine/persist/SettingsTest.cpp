// The contract every settings store keeps: separate kinds, defaults for absent keys and for keys of
// another kind, replacement across kinds, deletion, values kept exactly. Run against the memory
// store, the SQLite store as it holds values in memory, and the SQLite store reopened from its file.

#include "engine/persist/MemorySettings.h"
#include "engine/persist/SqliteSettings.h"

#include "engine/persist/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

using engine::MemorySettings;
using engine::Settings;
using engine::SqliteSettings;

enum class Store { Memory, Sqlite, SqliteReopened };

std::string storeName(const testing::TestParamInfo<Store>& info) {
  switch (info.param) {
    case Store::Memory: return "Memory";
    case Store::Sqlite: return "Sqlite";
    case Store::SqliteReopened: return "SqliteReopened";
  }
  return "?";
}

class SettingsContract : public testing::TestWithParam<Store> {
 protected:
  // A store in its own folder; each case of a table gets one so cases cannot see each other.
  struct Fixture {
    test::TempDir dir;
    std::unique_ptr<Settings> store;
  };

  std::unique_ptr<Fixture> open() const {
    auto f = std::make_unique<Fixture>();
    if (GetParam() == Store::Memory) {
      f->store = std::make_unique<MemorySettings>();
    } else {
      f->store = std::make_unique<SqliteSettings>(f->dir.path());
    }
    return f;
  }

  // After the writes: the same store, or for the reopened case a new store on the file, once the
  // first was told its frame ended and went away.
  void readBack(Fixture& f) const {
    if (GetParam() != Store::SqliteReopened) return;
    f.store->endFrame();
    f.store.reset();
    f.store = std::make_unique<SqliteSettings>(f.dir.path());
  }
};

struct KindCase {
  const char* what;
  std::function<void(Settings&)> write;
  // What "k" reads as in each kind; nullopt means that kind reads its default.
  std::optional<std::int32_t> asInt;
  std::optional<float> asFloat;
  std::optional<std::string> asString;
};

TEST_P(SettingsContract, KindsDefaultsAndReplacement) {
  const KindCase cases[] = {
      {"never written", [](Settings&) {}, {}, {}, {}},
      {"an integer", [](Settings& s) { s.setInt("k", 42); }, 42, {}, {}},
      {"a float", [](Settings& s) { s.setFloat("k", 2.5f); }, {}, 2.5f, {}},
      {"a string", [](Settings& s) { s.setString("k", "wheat"); }, {}, {}, "wheat"},
      {"an integer zero is present", [](Settings& s) { s.setInt("k", 0); }, 0, {}, {}},
      {"an empty string is present", [](Settings& s) { s.setString("k", ""); }, {}, {}, ""},
      {"integer replaced by float", [](Settings& s) { s.setInt("k", 7); s.setFloat("k", 1.5f); }, {}, 1.5f, {}},
      {"float replaced by string", [](Settings& s) { s.setFloat("k", 1.5f); s.setString("k", "x"); }, {}, {}, "x"},
      {"string replaced by integer", [](Settings& s) { s.setString("k", "x"); s.setInt("k", -3); }, -3, {}, {}},
      {"rewritten with the same kind", [](Settings& s) { s.setInt("k", 1); s.setInt("k", 2); }, 2, {}, {}},
      {"deleted", [](Settings& s) { s.setInt("k", 1); s.deleteKey("k"); }, {}, {}, {}},
      {"deleted, then written again",
       [](Settings& s) { s.setFloat("k", 1); s.deleteKey("k"); s.setString("k", "y"); }, {}, {}, "y"},
      {"all deleted", [](Settings& s) { s.setInt("k", 1); s.setInt("j", 2); s.deleteAll(); }, {}, {}, {}},
      {"all deleted, then written", [](Settings& s) { s.setInt("k", 1); s.deleteAll(); s.setInt("k", 5); }, 5, {}, {}},
      {"only keys that differ in case or spacing",
       [](Settings& s) { s.setInt("K", 1); s.setInt("k ", 2); s.setInt(" k", 3); }, {}, {}, {}},
  };
  constexpr std::int32_t kIntFallback = -99;
  constexpr float kFloatFallback = -9.5f;
  const std::string kStringFallback = "fallback";

  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = open();
    c.write(*f->store);
    readBack(*f);
    const Settings& s = *f->store;
    bool present = c.asInt || c.asFloat || c.asString;
    EXPECT_EQ(s.hasKey("k"), present);
    EXPECT_EQ(s.getInt("k"), c.asInt.value_or(0));
    EXPECT_EQ(s.getInt("k", kIntFallback), c.asInt.value_or(kIntFallback));
    EXPECT_EQ(s.getFloat("k"), c.asFloat.value_or(0.0f));
    EXPECT_EQ(s.getFloat("k", kFloatFallback), c.asFloat.value_or(kFloatFallback));
    EXPECT_EQ(s.getString("k"), c.asString.value_or(""));
    EXPECT_EQ(s.getString("k", kStringFallback), c.asString.value_or(kStringFallback));
  }
}

std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Values at the edges of each kind come back exactly, bit for bit, under keys that would break any
// SQL built from text.
TEST_P(SettingsContract, ValuesAndKeysComeBackExactly) {
  const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, std::numeric_limits<std::int32_t>::max()};
  const float floats[] = {0.0f, -0.0f, 0.1f, -1e-45f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  const std::string strings[] = {"", "plain", "ünïcødé 日本語 🚜", std::string("nul\0inside", 10), std::string(300000, 'x'),
                                 "{\"_list\":[1.5,2,3]}"};
  const std::string keys[] = {"", "Catagory0ElementLock2", "with space", "'; DROP TABLE settings; --", "?1",
                              std::string("nul\0key", 7), "日本"};

  auto f = open();
  Settings& w = *f->store;
  for (std::size_t i = 0; i < std::size(ints); ++i) w.setInt("int" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < std::size(floats); ++i) w.setFloat("float" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < std::size(strings); ++i) w.setString("string" + std::to_string(i), strings[i]);
  for (std::size_t i = 0; i < std::size(keys); ++i) w.setInt(keys[i], static_cast<std::int32_t>(i + 100));
  readBack(*f);

  const Settings& r = *f->store;
  for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(r.getInt("int" + std::to_string(i), 7), ints[i]) << i;
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    ASSERT_TRUE(r.hasKey("float" + std::to_string(i))) << i;
    float got = r.getFloat("float" + std::to_string(i), 7.0f);
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(got)) << i;
    } else {
      EXPECT_EQ(bits(got), bits(floats[i])) << i << ": " << got << " vs " << floats[i];
    }
  }
  for (std::size_t i = 0; i < std::size(strings); ++i) {
    EXPECT_EQ(r.getString("string" + std::to_string(i), "?"), strings[i]) << i;
  }
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(r.getInt(keys[i]), static_cast<std::int32_t>(i + 100)) << i;
  EXPECT_FALSE(r.hasKey("nul")) << "a key must not end at an embedded NUL";
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsContract, testing::Values(Store::Memory, Store::Sqlite, Store::SqliteReopened),
                         storeName);

}  // namespace
