/*
 * Defines the accessors for the stored keys. Fixed keys are function-local statics, built on first
 * use and returned by reference; keys with an index or a name in them are built on each call and
 * returned by value. The texts identify data already saved, so their spelling has to stay as it
 * is.
 */
#include "game/persistence/StoredKeys.h"

namespace StoredKeys {

namespace {

std::string join(std::string_view a, int n) { return std::string(a) + std::to_string(n); }

}  // namespace

const IntKey& CurrentLevel() {
  static const IntKey key("CurrentLevel", 1);
  return key;
}
const IntKey& UnlockLevel() {
  static const IntKey key("UnlockLevel", 1);
  return key;
}
const IntKey& TotalCash() {
  static const IntKey key("TotalCash", 1000);
  return key;
}
const IntKey& isLevelSelection() {
  static const IntKey key("isLevelSelection", 0);
  return key;
}
const IntKey& DayAndNight() {
  static const IntKey key("DayAndNight", 1);
  return key;
}
IntKey WeatherLock(int i) { return IntKey(join("WeatherLock", i)); }
const IntKey& Night() {
  static const IntKey key("Night");
  return key;
}
const FloatKey& IsMusicAuio() {
  static const FloatKey key("IsMusicAuio", 1.0f);
  return key;
}
const FloatKey& IsSoundAuio() {
  static const FloatKey key("IsSoundAuio", 1.0f);
  return key;
}
const IntKey& Privacy() {
  static const IntKey key("Privacy");
  return key;
}

// The initial 0 means not owned. On a first start the store menu then sets element 0 of each
// category to 1.
IntKey CatagoryElementLock(int c, int e) {
  return IntKey(CatagoryElementLockText(std::to_string(c), std::to_string(e)), 0);
}
// Takes text rather than numbers so that real keys and the {c}/{e} patterns come from one formula.
std::string CatagoryElementLockText(std::string_view c, std::string_view e) {
  return "Catagory" + std::string(c) + "ElementLock" + std::string(e);
}
const IntKey& SelectedPlayer() {
  static const IntKey key("SelectedPlayer", 0);
  return key;
}
// Category 1 gives "SelectedPlayer1", a separate key from the plain marker. It has no initial
// value, so createIfAbsent never writes it.
IntKey SelectedPlayer(int c) { return IntKey(join(SelectedPlayer().text(), c)); }
const IntKey& SelectedCatagory() {
  static const IntKey key("SelectedCatagory", 0);
  return key;
}
const IntKey& PlayCar() {
  static const IntKey key("PlayCar");
  return key;
}
const IntKey& ColorStore() {
  static const IntKey key("ColorStore");
  return key;
}
// Nothing separates the name from the number, so overlay names must not end in a digit: "A1" with
// 2 and "A" with 12 both give "A12".
IntKey ColorLock(std::string_view overlayName, int e) { return IntKey(join(overlayName, e)); }

const RecordKey& mystorage() {
  static const RecordKey key("mystorage");
  return key;
}
const RecordKey& save() {
  static const RecordKey key("save");
  return key;
}
const RecordKey& TutorialSystem() {
  static const RecordKey key("TutorialSystem");
  return key;
}
const RecordKey& text() {
  static const RecordKey key("text");
  return key;
}
const RecordKey& data() {
  static const RecordKey key("data");
  return key;
}
const RecordKey& DefaultSurfaceTile() {
  // The stored text differs from the accessor's name.
  static const RecordKey key("KR");
  return key;
}
// The id is used verbatim, so an id such as "save" would share the record of the fixed key with
// that text.
RecordKey SceneRecord(std::string_view id) { return RecordKey(std::string(id)); }

}  // namespace StoredKeys
