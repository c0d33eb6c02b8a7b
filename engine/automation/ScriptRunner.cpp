#include "engine/automation/ScriptRunner.h"

#include "engine/core/World.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json toJson(const ScriptValue& v) {
  switch (v.kind) {
    case ScriptValue::Kind::Number: return v.number;
    case ScriptValue::Kind::Bool: return v.flag;
    case ScriptValue::Kind::String: return v.text;
  }
  return nullptr;
}

// Compares as the assertion's operator says; `why` explains a comparison that cannot be made.
bool compare(const ScriptValue& actual, const std::string& op, const ScriptValue& expected, double tolerance,
             std::string& why) {
  using K = ScriptValue::Kind;
  if (actual.kind == K::Number && expected.kind == K::Number) {
    const double a = actual.number, e = expected.number;
    if (op == "==") return a == e;
    if (op == "!=") return a != e;
    if (op == "<") return a < e;
    if (op == ">") return a > e;
    if (op == "<=") return a <= e;
    if (op == ">=") return a >= e;
    if (op == "~=") return std::fabs(a - e) <= tolerance;
  }
  if (actual.kind == K::Bool && expected.kind == K::Bool) {
    if (op == "==") return actual.flag == expected.flag;
    if (op == "!=") return actual.flag != expected.flag;
    why = "booleans compare only with == and !=";
    return false;
  }
  if (actual.kind == K::String && expected.kind == K::String) {
    if (op == "==") return actual.text == expected.text;
    if (op == "!=") return actual.text != expected.text;
    if (op == "<") return actual.text < expected.text;
    if (op == ">") return actual.text > expected.text;
    if (op == "<=") return actual.text <= expected.text;
    if (op == ">=") return actual.text >= expected.text;
    why = "text compares with == != < > <= >=, not ~=";
    return false;
  }
  why = "cannot compare " + actual.describe() + " with " + expected.describe() + ": different kinds";
  return false;
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, AutomationHost& host, std::ostream& out)
    : script_(std::move(script)), host_(host), out_(out) {}

bool ScriptRunner::waitOver() {
  World& world = host_.world();
  switch (waiting_) {
    case Waiting::Nothing: return true;
    case Waiting::Frames: return framesLeft_-- <= 0;
    case Waiting::ScaledTime: return world.time().time() >= until_ - 1e-9;
    case Waiting::RealTime: return world.time().realTime() >= until_ - 1e-9;
    case Waiting::SceneStart:
      // Loaded at the end of one frame; started once the next frame has run its start hooks.
      if (!loadSeen_) {
        loadSeen_ = world.sceneLoadCount() > loadsBefore_;
        return false;
      }
      return true;
    case Waiting::KeyRelease: {
      std::string error;
      host_.key(keyToRelease_, false, error);
      return true;
    }
  }
  return true;
}

bool ScriptRunner::advance() {
  if (finished_) return false;
  if (!waitOver()) return true;
  waiting_ = Waiting::Nothing;
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_++];
    if (!execute(c)) {
      finish();
      return false;
    }
    if (waiting_ != Waiting::Nothing) return true;
  }
  finish();
  return false;
}

void ScriptRunner::report(const ScriptCommand& c, bool ok, const Json& details) {
  Json line;
  line["line"] = c.line;
  line["command"] = c.text;
  line["ok"] = ok;
  for (const auto& [key, value] : details.items()) line[key] = value;
  out_ << line.dump() << '\n';
  ++steps_;
}

void ScriptRunner::stopMissing(const ScriptCommand& c, const std::string& error) {
  report(c, false, {{"message", error}});
  exitCode_ = 2;
}

bool ScriptRunner::execute(const ScriptCommand& c) {
  World& world = host_.world();
  const auto& a = c.args;
  std::string error;
  if (c.verb == "load") {
    if (!world.hasScene(a[0])) {
      stopMissing(c, "no scene named '" + a[0] + "'");
      return false;
    }
    loadsBefore_ = world.sceneLoadCount();
    loadSeen_ = false;
    world.loadScene(a[0]);
    waiting_ = Waiting::SceneStart;
    report(c, true);
    return true;
  }
  if (c.verb == "wait") {
    const double amount = std::stod(a[0]);
    if (a[1] == "frames") {
      waiting_ = Waiting::Frames;
      framesLeft_ = static_cast<std::int64_t>(amount) - 1;
      if (amount == 0) waiting_ = Waiting::Nothing;
    } else if (a[1] == "seconds") {
      waiting_ = Waiting::ScaledTime;
      until_ = world.time().time() + amount;
    } else {
      waiting_ = Waiting::RealTime;
      until_ = world.time().realTime() + amount;
    }
    report(c, true);
    return true;
  }
  if (c.verb == "seed") {
    world.random().setSeed(static_cast<std::uint64_t>(std::stoll(a[0])));
    report(c, true);
    return true;
  }
  if (c.verb == "timescale") {
    world.time().setTimeScale(std::stof(a[0]));
    report(c, true);
    return true;
  }
  bool ok = true;
  if (c.verb == "press") {
    ok = host_.press(a[0], error);
  } else if (c.verb == "pointer") {
    const PointerAction phase = a[0] == "down" ? PointerAction::Down : a[0] == "drag" ? PointerAction::Drag : PointerAction::Up;
    PointerTarget target;
    if (a.size() == 3) target.path = a[2];
    if (a.size() == 4) {
      target.x = std::stof(a[2]);
      target.y = std::stof(a[3]);
    }
    ok = host_.pointer(phase, std::stoi(a[1]), target, error);
  } else if (c.verb == "key") {
    auto key = keyFromName(a[1]);
    if (!key) {
      stopMissing(c, "no key named '" + a[1] + "'");
      return false;
    }
    ok = host_.key(*key, a[0] != "up", error);
    if (ok && a[0] == "tap") {
      keyToRelease_ = *key;
      waiting_ = Waiting::KeyRelease;
    }
  } else if (c.verb == "axis") {
    ok = a[1] == "release" ? host_.releaseAxis(a[0], error) : host_.holdAxis(a[0], std::stof(a[1]), error);
  } else if (c.verb == "gamepad") {
    ok = host_.gamepad(*gamepadAxisFromName(a[0]), std::stof(a[1]), error);
  } else if (c.verb == "set") {
    ok = host_.write(a[0], ScriptValue::literal(a[1], c.quoted[1]), error);
  } else if (c.verb == "delete") {
    ok = host_.deleteKey(a[0], error);
  } else if (c.verb == "screenshot") {
    ok = host_.screenshot(a[0], error);
  } else if (c.verb == "screen") {
    ok = host_.screen(std::stoi(a[0]), std::stoi(a[1]), error);
  } else if (c.verb == "read") {
    ScriptValue v;
    if (!host_.read(a[0], v, error)) {
      stopMissing(c, error);
      return false;
    }
    report(c, true, {{"value", toJson(v)}});
    return true;
  } else if (c.verb == "assert") {
    return executeAssert(c);
  }
  if (!ok) {
    stopMissing(c, error);
    return false;
  }
  report(c, true);
  return true;
}

bool ScriptRunner::executeAssert(const ScriptCommand& c) {
  const auto& a = c.args;
  ScriptValue actual;
  std::string error;
  if (!host_.read(a[0], actual, error)) {
    stopMissing(c, error);
    return false;
  }
  const ScriptValue expected = ScriptValue::literal(a[2], c.quoted[2]);
  const double tolerance = a.size() == 4 ? std::stod(a[3]) : 0.0;
  std::string why;
  const bool held = compare(actual, a[1], expected, tolerance, why);
  Json details = {{"value", toJson(actual)}, {"expected", toJson(expected)}};
  if (!held) details["message"] = why.empty() ? "assertion failed at line " + std::to_string(c.line) : why;
  report(c, held, details);
  if (!held) {
    ++failed_;
    if (exitCode_ == 0) exitCode_ = 1;
  }
  return true;
}

void ScriptRunner::finish() {
  if (finished_) return;
  finished_ = true;
  Json line;
  line["summary"] = true;
  line["steps"] = steps_;
  line["assertionsFailed"] = failed_;
  line["exitCode"] = exitCode_;
  line["ok"] = exitCode_ == 0;
  out_ << line.dump() << '\n';
  out_.flush();
}

}  // namespace engine
