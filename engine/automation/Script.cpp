#include "engine/automation/Script.h"

#include "engine/core/FloatChars.h"
#include "engine/platform/InputEvent.h"

#include <charconv>
#include <map>
#include <sstream>

namespace engine {
namespace {

bool isNumber(const std::string& s) {
  double v;
  auto [p, ec] = floatFromChars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool isInt(const std::string& s) {
  long long v;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

const std::vector<std::string> kOps = {"==", "!=", "<", ">", "<=", ">=", "~="};

// Checks one command's shape; returns an empty string when it is well formed.
std::string check(const ScriptCommand& c) {
  const auto& a = c.args;
  const std::size_t n = a.size();
  auto need = [&](std::size_t lo, std::size_t hi) -> std::string {
    if (n < lo || n > hi) {
      return lo == hi ? "'" + c.verb + "' takes " + std::to_string(lo) + " argument(s), got " + std::to_string(n)
                      : "'" + c.verb + "' takes " + std::to_string(lo) + " to " + std::to_string(hi) +
                            " arguments, got " + std::to_string(n);
    }
    return {};
  };
  if (c.verb == "load") return need(1, 1);
  if (c.verb == "wait") {
    if (auto e = need(2, 2); !e.empty()) return e;
    if (a[1] == "frames") return isInt(a[0]) && std::stoll(a[0]) >= 0 ? "" : "frame count must be a whole number ≥ 0";
    if (a[1] == "seconds" || a[1] == "real-seconds") return isNumber(a[0]) ? "" : "seconds must be a number";
    return "wait unit must be 'frames', 'seconds' or 'real-seconds', got '" + a[1] + "'";
  }
  if (c.verb == "press") return need(1, 1);
  if (c.verb == "pointer") {
    if (n < 2) return "'pointer' takes down|drag|up, a finger id, and an object path or x y";
    if (a[0] != "down" && a[0] != "drag" && a[0] != "up") return "pointer phase must be down, drag or up";
    if (!isInt(a[1])) return "finger id must be a whole number";
    if (a[0] == "up" && n == 2) return {};
    if (n == 3) return {};
    if (n == 4) return isNumber(a[2]) && isNumber(a[3]) ? "" : "screen coordinates must be numbers";
    return "'pointer " + a[0] + "' takes an object path or x y";
  }
  if (c.verb == "key") {
    if (auto e = need(2, 2); !e.empty()) return e;
    return a[0] == "down" || a[0] == "up" || a[0] == "tap" ? "" : "key action must be down, up or tap";
  }
  if (c.verb == "axis") {
    if (auto e = need(2, 2); !e.empty()) return e;
    return a[1] == "release" || isNumber(a[1]) ? "" : "axis value must be a number or 'release'";
  }
  if (c.verb == "gamepad") {
    if (auto e = need(2, 2); !e.empty()) return e;
    if (!gamepadAxisFromName(a[0])) return "gamepad axis must be LeftX, LeftY, RightX, RightY, TriggerLeft or TriggerRight";
    return isNumber(a[1]) ? "" : "gamepad value must be a number";
  }
  if (c.verb == "set") return need(2, 2);
  if (c.verb == "delete") return need(1, 1);
  if (c.verb == "read") return need(1, 1);
  if (c.verb == "timescale") {
    if (auto e = need(1, 1); !e.empty()) return e;
    return isNumber(a[0]) && std::stod(a[0]) >= 0 ? "" : "time scale must be a number ≥ 0";
  }
  if (c.verb == "screenshot") return need(1, 1);
  if (c.verb == "screen") {
    if (auto e = need(2, 2); !e.empty()) return e;
    return isInt(a[0]) && isInt(a[1]) && std::stoll(a[0]) > 0 && std::stoll(a[1]) > 0
               ? ""
               : "screen size must be two whole numbers above 0";
  }
  if (c.verb == "seed") {
    if (auto e = need(1, 1); !e.empty()) return e;
    return isInt(a[0]) ? "" : "seed must be a whole number";
  }
  if (c.verb == "assert") {
    if (n != 3 && n != 4) return "'assert' takes VALUE OP EXPECTED [TOLERANCE]";
    bool knownOp = false;
    for (const auto& op : kOps) knownOp |= a[1] == op;
    if (!knownOp) return "unknown comparison '" + a[1] + "' (use == != < > <= >= ~=)";
    if (a[1] == "~=" && n != 4) return "'~=' needs a tolerance: assert VALUE ~= EXPECTED TOLERANCE";
    if (n == 4 && (a[1] != "~=" || !isNumber(a[3]))) return "only '~=' takes a tolerance, and it must be a number";
    return {};
  }
  return "unknown command '" + c.verb + "'";
}

}  // namespace

bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
                     std::string& error) {
  words.clear();
  quoted.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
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
        if (ch == '\\' && i < line.size()) {
          char e = line[i++];
          word += e == 'n' ? '\n' : e;
        } else {
          word += ch;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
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
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    c.text = line;
    while (!c.text.empty() && (c.text.back() == '\r' || c.text.back() == ' ')) c.text.pop_back();
    c.verb = words[0];
    c.args.assign(words.begin() + 1, words.end());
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
