/*
 * Turns script text into a list of checked commands, or into the first error with its line number.
 * parseScript() goes line by line, splitScriptLine() cuts a line into words and quote flags, and
 * check() applies the rules of the verb, an empty string meaning that they hold. The runner
 * converts words with these same number readers and splitCallTarget(), so a rule loosened here
 * changes what it meets while playing.
 */
#include "engine/automation/Script.h"

#include "engine/core/FloatChars.h"
#include "engine/platform/InputEvent.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>

namespace engine {
namespace {

// The word counts only if the conversion uses up all of it: as an integer "12" gives 12, but "12a"
// stops at the 'a', short of last, and fails. out is written only on success.
template <class T>
bool readWhole(std::string_view word, T& out) {
  T value{};
  const char* last = word.data() + word.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = floatFromChars(word.data(), last, value);
  } else {
    r = std::from_chars(word.data(), last, value);
  }
  if (r.ec != std::errc() || r.ptr != last) return false;
  out = value;
  return true;
}

const std::vector<std::string> kOps = {"==", "!=", "<", ">", "<=", ">=", "~="};

std::string takes(const ScriptCommand& c, std::size_t lo, std::size_t hi) {
  const std::size_t n = c.args.size();
  if (n >= lo && n <= hi) return {};
  return lo == hi ? "'" + c.verb + "' takes " + std::to_string(lo) + " argument(s), got " + std::to_string(n)
                  : "'" + c.verb + "' takes " + std::to_string(lo) + " to " + std::to_string(hi) + " arguments, got " +
                        std::to_string(n);
}

std::string checkWait(const std::vector<std::string>& a) {
  if (a[1] == "frames") {
    std::int64_t frames = 0;
    // The conversion comes first because the range tests read what it stored. 5184000 frames pass
    // and 5184001 do not.
    return readScriptNumber(a[0], frames) && frames >= 0 && frames <= kMaxWaitFrames
               ? ""
               : "frame count must be a whole number from 0 to " + std::to_string(kMaxWaitFrames) + " (a day)";
  }
  if (a[1] == "seconds" || a[1] == "real-seconds") {
    double seconds = 0;
    return readScriptNumber(a[0], seconds) && seconds >= 0 && seconds <= kMaxWaitSeconds
               ? ""
               : "seconds must be a number from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + " (a day)";
  }
  return "wait unit must be 'frames', 'seconds' or 'real-seconds', got '" + a[1] + "'";
}

std::string checkPointer(const std::vector<std::string>& a) {
  const std::size_t n = a.size();
  if (n < 2) return "'pointer' takes down|drag|up, a finger id, and an object path or x y";
  if (a[0] != "down" && a[0] != "drag" && a[0] != "up") return "pointer phase must be down, drag or up";
  std::int32_t finger = 0;
  if (!readScriptNumber(a[1], finger)) return "finger id must be a whole number that fits 32 bits";
  // A finger can be lifted without a target; the runner then hands the host an empty path and 0,
  // 0.
  if (a[0] == "up" && n == 2) return {};
  if (n == 3) return {};
  float x = 0, y = 0;
  if (n == 4) return readScriptNumber(a[2], x) && readScriptNumber(a[3], y) ? "" : "screen coordinates must be finite numbers";
  return "'pointer " + a[0] + "' takes an object path or x y";
}

// A stored key of a number kind takes a number its kind can hold; text and fields take any word.
std::string checkSet(const ScriptCommand& c) {
  const std::string& target = c.args[0];
  const std::string& value = c.args[1];
  const bool quoted = c.quoted[1];
  if (target.starts_with("int:")) {
    std::int32_t i = 0;
    return !quoted && readScriptNumber(value, i) ? "" : "'" + target + "' takes a whole number from -2147483648 to 2147483647";
  }
  if (target.starts_with("float:")) {
    float f = 0;
    return !quoted && readScriptNumber(value, f) ? "" : "'" + target + "' takes a finite number within the range of a float";
  }
  return {};
}

std::string checkAssert(const std::vector<std::string>& a) {
  const std::size_t n = a.size();
  if (n != 3 && n != 4) return "'assert' takes VALUE OP EXPECTED [TOLERANCE]";
  bool knownOp = false;
  for (const auto& op : kOps) knownOp |= a[1] == op;
  if (!knownOp) return "unknown comparison '" + a[1] + "' (use == != < > <= >= ~=)";
  if (a[1] == "~=" && n != 4) return "'~=' needs a tolerance: assert VALUE ~= EXPECTED TOLERANCE";
  double tolerance = 0;
  // readScriptNumber() fills tolerance before the sign test reads it. A fourth word with another
  // operator fails on the first test, so "assert X == 5 0.1" is refused whatever the number.
  if (n == 4 && (a[1] != "~=" || !readScriptNumber(a[3], tolerance) || tolerance < 0)) {
    return "only '~=' takes a tolerance, and it must be a finite number of 0 or more";
  }
  return {};
}

// Checks one command's shape and the ranges of its numbers; returns an empty string when it is
// well formed.
std::string check(const ScriptCommand& c) {
  const auto& a = c.args;
  if (c.verb == "load" || c.verb == "press" || c.verb == "delete" || c.verb == "read" || c.verb == "screenshot") {
    return takes(c, 1, 1);
  }
  if (c.verb == "wait") {
    // The count is tested before the arguments are indexed, here and in the verbs below; indexing
    // first would read past the end of a short command.
    if (auto e = takes(c, 2, 2); !e.empty()) return e;
    return checkWait(a);
  }
  if (c.verb == "pointer") return checkPointer(a);
  if (c.verb == "key") {
    if (auto e = takes(c, 2, 2); !e.empty()) return e;
    return a[0] == "down" || a[0] == "up" || a[0] == "tap" ? "" : "key action must be down, up or tap";
  }
  if (c.verb == "axis") {
    if (auto e = takes(c, 2, 2); !e.empty()) return e;
    float value = 0;
    return a[1] == "release" || readScriptNumber(a[1], value) ? "" : "axis value must be a finite number or 'release'";
  }
  if (c.verb == "set") {
    if (auto e = takes(c, 2, 2); !e.empty()) return e;
    return checkSet(c);
  }
  if (c.verb == "call") {
    if (auto e = takes(c, 1, 2); !e.empty()) return e;
    std::string object, component, operation;
    return splitCallTarget(a[0], object, component, operation) ? "" : "'call' takes OBJECT/PATH:Component.Operation [ARGUMENT]";
  }
  if (c.verb == "gamepad") {
    if (auto e = takes(c, 2, 2); !e.empty()) return e;
    // The runner dereferences the result of this lookup without testing it, so an unknown name
    // must not get past this line.
    if (!gamepadAxisFromName(a[0])) return "gamepad axis must be LeftX, LeftY, RightX, RightY, TriggerLeft or TriggerRight";
    float value = 0;
    return readScriptNumber(a[1], value) ? "" : "gamepad value must be a finite number";
  }
  if (c.verb == "timescale") {
    if (auto e = takes(c, 1, 1); !e.empty()) return e;
    float scale = 0;
    return readScriptNumber(a[0], scale) && scale >= 0 && scale <= kMaxTimeScale
               ? ""
               : "time scale must be a number from 0 to " + std::to_string(static_cast<int>(kMaxTimeScale));
  }
  if (c.verb == "screen") {
    if (auto e = takes(c, 2, 2); !e.empty()) return e;
    std::int32_t width = 0, height = 0;
    return readScriptNumber(a[0], width) && readScriptNumber(a[1], height) && width > 0 && height > 0
               ? ""
               : "screen size must be two whole numbers from 1 to 2147483647";
  }
  if (c.verb == "seed") {
    if (auto e = takes(c, 1, 1); !e.empty()) return e;
    std::uint64_t seed = 0;
    return readScriptNumber(a[0], seed) ? "" : "seed must be a whole number from 0 to 18446744073709551615";
  }
  if (c.verb == "assert") return checkAssert(a);
  // A new verb needs a branch here and one in ScriptRunner::execute(). With only the one here, the
  // step would do nothing there and still be reported as ok.
  return "unknown command '" + c.verb + "'";
}

}  // namespace

bool readScriptNumber(std::string_view word, std::int64_t& out) { return readWhole(word, out); }
bool readScriptNumber(std::string_view word, std::uint64_t& out) { return readWhole(word, out); }
bool readScriptNumber(std::string_view word, std::int32_t& out) { return readWhole(word, out); }

// A NaN would pass a test such as tolerance < 0, which is false for it, so finiteness is settled
// here for the callers.
bool readScriptNumber(std::string_view word, double& out) {
  double value = 0;
  if (!readWhole(word, value) || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Goes through double so that the range is tested before the cast: 1e39 is a finite double but
// above the largest float, about 3.4e38, and is refused. A tiny value such as 1e-60 passes and
// becomes 0.
bool readScriptNumber(std::string_view word, float& out) {
  double value = 0;
  if (!readScriptNumber(word, value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

// Cuts at the last colon and then at the first dot after it, so the object path may itself hold
// colons and dots. "Hall/Door:Lock.Open" gives "Hall/Door", "Lock" and "Open". The outputs are
// left alone on failure.
bool splitCallTarget(std::string_view target, std::string& object, std::string& component, std::string& operation) {
  const auto colon = target.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view call = target.substr(colon + 1);
  const auto dot = call.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= call.size()) return false;
  object = target.substr(0, colon);
  component = call.substr(0, dot);
  operation = call.substr(dot + 1);
  return true;
}

// Each word adds one entry to words and one to quoted, so the two stay the same length. On failure
// they hold the words before the open quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
                     std::string& error) {
  words.clear();
  quoted.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    // A comment starts only where a word could: "a#b" is one word, and a # inside quotes is text.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        // A backslash that ends the line has nothing to escape and is kept as a character; the
        // quote is then still open, so the line fails.
        if (ch == '\\' && i < line.size()) {
          char e = line[i++];
          // Only n has a meaning of its own; any other escaped character stands for itself, so \t
          // gives a plain t.
          word += e == 'n' ? '\n' : e;
        } else {
          word += ch;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
      // Pushed even when empty, so "" is a real argument. Text right after the closing quote
      // begins a new word: "a"b is two words.
      words.push_back(word);
      quoted.push_back(true);
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
      words.push_back(word);
      quoted.push_back(false);
    }
  }
  return true;
}

std::optional<Script> parseScript(const std::string& text, ScriptError& error) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string message;
    if (!splitScriptLine(line, words, quoted, message)) {
      error = {number, message};
      return std::nullopt;
    }
    // Blank and comment lines add no command but have been counted, so line numbers match the
    // text.
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    c.text = line;
    while (!c.text.empty() && (c.text.back() == '\r' || c.text.back() == ' ')) c.text.pop_back();
    c.verb = words[0];
    c.args.assign(words.begin() + 1, words.end());
    // The verb's entry is left out of both lists, so quoted[i] describes args[i].
    c.quoted.assign(quoted.begin() + 1, quoted.end());
    if (std::string problem = check(c); !problem.empty()) {
      error = {number, problem};
      return std::nullopt;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace engine
