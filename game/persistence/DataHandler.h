#pragma once
// Whole records in the settings store as JSON text, one record per key: a single object, a list
// or an array. Lists and arrays are wrapped in a record with the one member "_list", so every
// stored text is an object:
//
//   DataHandler::dataName = StoredKeys::mystorage().text();
//   DataHandler::Save(settings, std::span<const float>(amounts));   // {"_list":[0,0,0,0,0,0]}
//   DataHandler::dataName = StoredKeys::mystorage().text();
//   std::vector<float> back = DataHandler::GetArray<float>(settings);
//
// The key of every operation is the class-level `dataName`, which a caller sets right before the
// operation, with nothing in between (it keeps the last key set; "data" at first).
//
// Reading never half-applies a record: a stored text that does not parse, nests too deep or does
// not fit the type is logged with the key and what was wrong, and the load returns nothing (an
// empty list or array), so the caller keeps the state it has.

#include "engine/core/Log.h"
#include "engine/persist/Settings.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/Json.h"
#include "game/persistence/StoredKeys.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class DataHandler {
  template <class T>
  struct IsVector : std::false_type {};
  template <class T>
  struct IsVector<std::vector<T>> : std::true_type {};

 public:
  /// The key of the next save or load.
  static inline std::string dataName = StoredKeys::data().text();

  /// The stored form of a list.
  template <class T>
  struct Wrapper {
    std::vector<T> _list;
    void describe(engine::Fields& f) { f("_list", _list); }
  };
  /// The stored form of an array.
  template <class T>
  struct Wrapper2 {
    std::vector<T> _list;
    void describe(engine::Fields& f) { f("_list", _list); }
  };

  /// Stores one record (an object with described fields, or a bare scalar).
  template <class T>
    requires(!IsVector<T>::value)
  static void Save(engine::Settings& settings, const T& record) {
    write(settings, engine::toJsonText(record));
  }
  /// Stores a list, wrapped as {"_list": [...]}.
  template <class T>
  static void Save(engine::Settings& settings, const std::vector<T>& list) {
    write(settings, engine::toJsonText(Wrapper<T>{list}));
  }
  /// Stores an array, wrapped as {"_list": [...]}.
  template <class T>
  static void Save(engine::Settings& settings, std::span<const T> array) {
    write(settings, engine::toJsonText(Wrapper2<T>{{array.begin(), array.end()}}));
  }
  template <class T, std::size_t N>
  static void Save(engine::Settings& settings, const std::array<T, N>& array) {
    Save(settings, std::span<const T>(array));
  }

  /// The record under the key; none when the key is absent or its text is not a T.
  template <class T>
  static std::optional<T> Get(const engine::Settings& settings) {
    T record{};
    if (!read(settings, record)) return std::nullopt;
    return record;
  }
  /// The stored list; empty when absent or unreadable.
  template <class T>
  static std::vector<T> GetList(const engine::Settings& settings) {
    Wrapper<T> wrapper;
    return read(settings, wrapper) ? std::move(wrapper._list) : std::vector<T>{};
  }
  /// The stored array; empty when absent or unreadable.
  template <class T>
  static std::vector<T> GetArray(const engine::Settings& settings) {
    Wrapper2<T> wrapper;
    return read(settings, wrapper) ? std::move(wrapper._list) : std::vector<T>{};
  }

 private:
  static void write(engine::Settings& settings, const std::string& text);
  /// The stored text under the key, or none (silently) when the key holds none.
  static std::optional<std::string> stored(const engine::Settings& settings);
  static void reportUnreadable(const engine::FieldError& error);

  template <class T>
  static bool read(const engine::Settings& settings, T& target) {
    std::optional<std::string> text = stored(settings);
    if (!text) return false;
    if (auto error = engine::fromJsonText(*text, target)) {
      reportUnreadable(*error);
      return false;
    }
    return true;
  }
};
