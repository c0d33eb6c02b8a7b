#pragma once
// Every key the game keeps in the settings store, in one place: its exact text, its kind, and the
// value its creator writes on the first start. Components read and write keys only through
// these, so no key text is typed anywhere else:
//
//   StoredKeys::TotalCash().add(settings, reward);
//   StoredKeys::CatagoryElementLock(c, e).get(settings);
//
// Store conventions the game relies on: keys compare exactly; integers, floats and strings are
// separate kinds and each key is always used with one; an absent key (or one holding another
// kind) reads 0, 0.0 or ""; writes are visible at once. Composite keys concatenate their parts
// with integers in plain decimal ("Catagory" 0 "ElementLock" 2 is "Catagory0ElementLock2").
// Record keys hold the JSON text of the record store.

#include "engine/persist/Settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

enum class KeyKind { Int, Float, Record };

template <class V>
class StoredKey {
 public:
  explicit StoredKey(std::string text, std::optional<V> initial = std::nullopt)
      : text_(std::move(text)), initial_(std::move(initial)) {}

  const std::string& text() const { return text_; }
  static constexpr KeyKind kind() {
    if constexpr (std::is_same_v<V, std::int32_t>)
      return KeyKind::Int;
    else if constexpr (std::is_same_v<V, float>)
      return KeyKind::Float;
    else
      return KeyKind::Record;
  }
  /// The value written when the key is created on the first start; none for keys that only
  /// appear when something happens (a purchase, an unlock, an accepted notice).
  const std::optional<V>& initial() const { return initial_; }

  V get(const engine::Settings& settings) const {
    if constexpr (std::is_same_v<V, std::int32_t>)
      return settings.getInt(text_);
    else if constexpr (std::is_same_v<V, float>)
      return settings.getFloat(text_);
    else
      return settings.getString(text_);
  }
  void set(engine::Settings& settings, const V& value) const {
    if constexpr (std::is_same_v<V, std::int32_t>)
      settings.setInt(text_, value);
    else if constexpr (std::is_same_v<V, float>)
      settings.setFloat(text_, value);
    else
      settings.setString(text_, value);
  }
  /// Adds `amount` to an integer key (absent counts as 0), stopping at the ends of the 32-bit range
  /// rather than wrapping round, so no reward or stored value near the limit turns cash negative.
  void add(engine::Settings& settings, std::int32_t amount) const
    requires std::is_same_v<V, std::int32_t>
  {
    const std::int64_t sum = std::int64_t{get(settings)} + amount;
    set(settings, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                       std::numeric_limits<std::int32_t>::max())));
  }
  /// Presence only, whatever kind the key holds.
  bool has(const engine::Settings& settings) const { return settings.hasKey(text_); }
  /// Writes the initial value when the key is absent; true when it wrote. A key without an
  /// initial value is never created this way.
  bool createIfAbsent(engine::Settings& settings) const {
    if (!initial_ || has(settings)) return false;
    set(settings, *initial_);
    return true;
  }

 private:
  std::string text_;
  std::optional<V> initial_;
};

using IntKey = StoredKey<std::int32_t>;
using FloatKey = StoredKey<float>;
using RecordKey = StoredKey<std::string>;

namespace StoredKeys {

// Levels, menu and audio.

/// The 1-based level to play; the level selection creates it with 1.
const IntKey& CurrentLevel();
/// The highest level that can be chosen, 1..20; the level selection creates it with 1.
const IntKey& UnlockLevel();
/// The player's cash; the vehicle store creates it with 1000.
const IntKey& TotalCash();
/// 1: the menu opens on the level selection once; the menu creates it with 0.
const IntKey& isLevelSelection();
/// 1 day, 2 night; the menu writes 1 at every start.
const IntKey& DayAndNight();
/// 1: the weather behind lock overlay i (0 rain, 1 snow) was unlocked by an advert.
IntKey WeatherLock(int i);
/// 1: night was unlocked by an advert.
const IntKey& Night();
/// 1.0 music on, 0.0 off; the audio controller creates it with 1.0.
const FloatKey& IsMusicAuio();
/// 1.0 sound effects on, 0.0 off; created with 1.0 together with IsMusicAuio.
const FloatKey& IsSoundAuio();
/// Present (value 1): the privacy notice was accepted. Only presence counts, so 0 counts too.
const IntKey& Privacy();

// The vehicle store and the vehicle's looks.

/// 1: element `e` of store category `c` is owned.
IntKey CatagoryElementLock(int c, int e);
/// Its text with the parts given as text, for patterns ("Catagory{c}ElementLock{e}").
std::string CatagoryElementLockText(std::string_view c, std::string_view e);
/// Presence marks that the selection keys exist; created with 0.
const IntKey& SelectedPlayer();
/// The element selected in category `c`.
IntKey SelectedPlayer(int c);
/// The category of the selected vehicle; created with 0 together with SelectedPlayer.
const IntKey& SelectedCatagory();
/// The element index of the selected vehicle.
const IntKey& PlayCar();
/// The vehicle's colour code, 0..4.
const IntKey& ColorStore();
/// 1: the colour behind the lock overlay named `overlayName` is unlocked for element `e`.
IntKey ColorLock(std::string_view overlayName, int e);

// Records of the record store.

/// The farm's stock amounts, six floats in product order; the stock manager creates it.
const RecordKey& mystorage();
/// The component-list saver's record.
const RecordKey& save();
/// The tutorial's stage; only its presence is read (the key is the tutorial's name).
const RecordKey& TutorialSystem();
/// The picture cache's PNG bytes.
const RecordKey& text();
/// The record store's key until a caller names one.
const RecordKey& data();
/// The key of a painted surface whose scene sets no Tile_ID of its own.
const RecordKey& DefaultSurfaceTile();
/// A record under a key the scene names (a field tile's Tile_ID, a position saver's ID).
RecordKey SceneRecord(std::string_view id);

}  // namespace StoredKeys
