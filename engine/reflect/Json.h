#pragma once
// JSON of described values, on nlohmann::ordered_json so members keep declaration order.
//
// Written forms:
//   records         {"field": ..., ...} in describe() order
//   bool, string    true/false, "text"
//   integers, enums numbers (enums by their integer value)
//   float, double   numbers, in the shortest form that reads back the same (0.1f is 0.1);
//                   infinities and NaN have no JSON form and are written as null
//   vec2/3/4, quat  {"x","y"[,"z"[,"w"]]}; colours {"r","g","b","a"}
//   array, list     [ ... ]; at the top of a document wrapped as {"_list": [ ... ]}
//   map             {"key": value, ...}
//   references      a path (see RefPaths.h) or null; templates by name, assets by path
//
// Reading is all or nothing: the text is read into a copy and assigned only when every part of it
// was right, so a failed read leaves the target exactly as it was. The error names the member path
// and what was expected there. A member missing from a record (or a vector's object) keeps the
// target's value, so saves written before a field existed still load; JsonOptions::requireAll
// turns that into an error for strict checks. Members the type does not describe are ignored
// (saves from after a field was removed still load) unless rejectUnknown is set. Texts nested
// deeper than kMaxJsonDepth are refused before they are parsed.

#include "engine/reflect/FieldError.h"
#include "engine/reflect/RefPaths.h"
#include "engine/reflect/TypeOf.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

/// Deeper nesting than this is refused: no record the game stores comes close, and recursive
/// code over untrusted text must not be handed unbounded depth.
inline constexpr int kMaxJsonDepth = 64;

struct JsonOptions {
  /// Names and finds references. Without one, references are written as null, and reading a
  /// non-null reference is an error.
  const RefPaths* paths = nullptr;
  /// A record or vector member missing from the text is an error instead of keeping the value.
  bool requireAll = false;
  /// A member the type does not describe is an error instead of being ignored.
  bool rejectUnknown = false;
};

/// One value as JSON (no top-level wrapping).
Json writeJson(const void* value, const FieldType& type, const RefPaths* paths = nullptr);
/// Reads one value; on error `value` is unchanged.
[[nodiscard]] std::optional<FieldError> readJson(const Json& json, void* value, const FieldType& type,
                                                 const JsonOptions& options = {});

/// A whole stored document: like writeJson, but a list or array at the top is wrapped as
/// {"_list": [...]} (a document is always an object, or a bare scalar).
Json writeDocument(const void* value, const FieldType& type, const RefPaths* paths = nullptr);
[[nodiscard]] std::optional<FieldError> readDocument(const Json& json, void* value, const FieldType& type,
                                                     const JsonOptions& options = {});

/// Refuses text whose brackets nest deeper than `maxDepth`, without parsing it.
std::optional<FieldError> checkJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);
/// Checks the depth, then parses; the error gives line and column of bad syntax.
[[nodiscard]] std::optional<FieldError> parseJson(std::string_view text, Json& out);
/// JSON text; strings that are not valid UTF-8 are written with replacement characters.
std::string dumpJson(const Json& json, int indent = -1);
/// A value as messages show it: `"fast"`, `3.5`, `an object`, `an array`, `null` (cut short).
std::string jsonSummary(const Json& json);

template <class T>
Json toJson(const T& value, const RefPaths* paths = nullptr) {
  return writeDocument(&value, typeOf<T>(), paths);
}
template <class T>
std::string toJsonText(const T& value, int indent = -1, const RefPaths* paths = nullptr) {
  return dumpJson(toJson(value, paths), indent);
}
template <class T>
[[nodiscard]] std::optional<FieldError> fromJson(const Json& json, T& target, const JsonOptions& options = {}) {
  return readDocument(json, &target, typeOf<T>(), options);
}
template <class T>
[[nodiscard]] std::optional<FieldError> fromJsonText(std::string_view text, T& target,
                                                     const JsonOptions& options = {}) {
  Json json;
  if (auto error = parseJson(text, json)) return error;
  return fromJson(json, target, options);
}

}  // namespace engine
