/*
 * Reads a script word as a typed value and prints a value back as text; quoting is tested first,
 * so a quoted `true` stays a string.
 */
#include "engine/automation/ScriptValue.h"

#include "engine/core/FloatChars.h"

#include <fmt/format.h>

namespace engine {

ScriptValue ScriptValue::literal(const std::string& word, bool quoted) {
  if (quoted) return ofString(word);
  if (word == "true") return ofBool(true);
  if (word == "false") return ofBool(false);
  double v;
  auto [p, ec] = floatFromChars(word.data(), word.data() + word.size(), v);
  // The whole word must parse: `12` is a number, while `12px` stops at `p` and becomes a string.
  if (ec == std::errc() && p == word.data() + word.size()) return ofNumber(v);
  return ofString(word);
}

std::string ScriptValue::describe() const {
  switch (kind) {
    case Kind::Number: return fmt::format("{}", number);
    case Kind::Bool: return flag ? "true" : "false";
    case Kind::String: return text;
  }
  return {};
}

}  // namespace engine
