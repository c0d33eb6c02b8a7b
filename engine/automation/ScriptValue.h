#pragma once
// A value an automation script reads from the game or writes in an assertion.

#include <string>

namespace engine {

struct ScriptValue {
  enum class Kind { Number, String, Bool };
  Kind kind = Kind::String;
  double number = 0;
  std::string text;
  bool flag = false;

  static ScriptValue ofNumber(double v) { return {Kind::Number, v, {}, false}; }
  static ScriptValue ofString(std::string s) { return {Kind::String, 0, std::move(s), false}; }
  static ScriptValue ofBool(bool b) { return {Kind::Bool, 0, {}, b}; }
  /// A literal as a script writes it: quoted is text; true/false are booleans; numbers are numbers.
  static ScriptValue literal(const std::string& word, bool quoted);

  std::string describe() const;
};

}  // namespace engine
