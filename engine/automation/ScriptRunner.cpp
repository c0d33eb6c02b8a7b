/*
 * Plays checked commands against the game between frames, with a line of JSON for each. advance()
 * asks waitOver() whether the last command's wait has ended, then runs commands through execute()
 * until one sets waiting_ or the list ends. A failed assertion turns exit status 0 into 1 and play
 * goes on; a step that cannot be applied sets 2 and ends it. Each way of ending leads to finish(),
 * which closes the run with the host once and prints the summary.
 */
#include "engine/automation/ScriptRunner.h"

#include "engine/core/World.h"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// One line of output. Bytes that are not UTF-8 become U+FFFD rather than stopping the dump.
std::string line(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json summary(int steps, int failed, int exitCode) {
  Json s;
  s["summary"] = true;
  s["steps"] = steps;
  s["assertionsFailed"] = failed;
  s["exitCode"] = exitCode;
  s["ok"] = exitCode == 0;
  return s;
}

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
  // Kinds are not converted to match: the number 12 and the text "12" end at the last message
  // below.
  if (actual.kind == K::Number && expected.kind == K::Number) {
    const double a = actual.number, e = expected.number;
    if (op == "==") return a == e;
    if (op == "!=") return a != e;
    if (op == "<") return a < e;
    if (op == ">") return a > e;
    if (op == "<=") return a <= e;
    if (op == ">=") return a >= e;
    // The edge counts as equal: 1.5 against 1 with tolerance 0.5 holds.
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
    // Text is ordered character by character, not by numeric value, so "10" < "9" holds.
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

// More than a query: it counts frames down, notes a seen load and releases a tapped key, so it
// must run just once per advance().
bool ScriptRunner::waitOver() {
  World& world = host_.world();
  switch (waiting_) {
    case Waiting::Nothing: return true;
    // Counts the frames between calls. "wait 3 frames" stores 2; the next two calls see 2 and 1
    // and go on waiting, and the third sees 0 and ends the wait after three frames.
    case Waiting::Frames: return framesLeft_-- <= 0;
    // The small slack lets a sum of frame steps that lands a rounding error below the target still
    // end the wait on that frame.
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
  try {
    if (!waitOver()) return true;
    waiting_ = Waiting::Nothing;
    while (next_ < script_.commands.size()) {
      // next_ moves on before the command runs, so next_ - 1 is the step in progress; stop()
      // depends on that, also after an exception.
      const ScriptCommand& c = script_.commands[next_++];
      if (!execute(c)) {
        finish();
        return false;
      }
      if (waiting_ != Waiting::Nothing) return true;
    }
  } catch (const std::exception& e) {
    // The script's promise is a line for every step and exit status 2 for what went wrong, so
    // even a fault of the game ends in a report rather than an abort.
    stop(std::string("internal error: ") + e.what());
    return false;
  }
  // Reached only when no wait is left, so a key tapped by the last step is still released before
  // the summary.
  finish();
  return false;
}

void ScriptRunner::stop(const std::string& message) {
  if (finished_) return;
  // A step that is still waiting has printed its ok line already, so stopping then adds a second
  // one with ok false. Before the first step there is none to name, and the message goes into the
  // summary.
  if (next_ > 0) {
    report(script_.commands[next_ - 1], false, {{"message", message}});
  } else {
    stopMessage_ = message;
  }
  exitCode_ = 2;
  finish();
}

void ScriptRunner::report(const ScriptCommand& c, bool ok, const Json& details) {
  Json step;
  step["line"] = c.line;
  step["command"] = c.text;
  step["ok"] = ok;
  for (const auto& [key, value] : details.items()) step[key] = value;
  out_ << line(step) << '\n';
  ++steps_;
}

// Does not end the run itself: the caller must return false, which makes advance() call finish().
void ScriptRunner::stopMissing(const ScriptCommand& c, const std::string& error) {
  report(c, false, {{"message", error}});
  exitCode_ = 2;
}

// Reads the arguments without testing their count, and so depends on check() having passed the
// command.
bool ScriptRunner::execute(const ScriptCommand& c) {
  World& world = host_.world();
  const auto& a = c.args;
  std::string error;
  if (c.verb == "load") {
    if (!world.hasScene(a[0])) {
      stopMissing(c, "no scene named '" + a[0] + "'");
      return false;
    }
    // Taken before the load is asked for; read afterwards, the count might already include it and
    // the wait would not end.
    loadsBefore_ = world.sceneLoadCount();
    loadSeen_ = false;
    world.loadScene(a[0]);
    waiting_ = Waiting::SceneStart;
    report(c, true);
    return true;
  }
  if (c.verb == "wait") {
    if (a[1] == "frames") {
      std::int64_t frames = 0;
      readScriptNumber(a[0], frames);
      // Zero frames sets no wait, so the next command runs before any frame. Zero seconds does
      // wait, until the next advance().
      waiting_ = frames == 0 ? Waiting::Nothing : Waiting::Frames;
      framesLeft_ = frames - 1;
    } else {
      double seconds = 0;
      readScriptNumber(a[0], seconds);
      waiting_ = a[1] == "seconds" ? Waiting::ScaledTime : Waiting::RealTime;
      // The target is a point on the chosen clock: "wait 2 seconds" at scaled time 10 ends at 12.
      until_ = (a[1] == "seconds" ? world.time().time() : world.time().realTime()) + seconds;
    }
    report(c, true);
    return true;
  }
  if (c.verb == "seed") {
    std::uint64_t seed = 0;
    readScriptNumber(a[0], seed);
    world.random().setSeed(seed);
    report(c, true);
    return true;
  }
  if (c.verb == "timescale") {
    float scale = 0;
    readScriptNumber(a[0], scale);
    world.time().setTimeScale(scale);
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
      readScriptNumber(a[2], target.x);
      readScriptNumber(a[3], target.y);
    }
    std::int32_t finger = 0;
    readScriptNumber(a[1], finger);
    ok = host_.pointer(phase, finger, target, error);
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
    float value = 0;
    ok = a[1] == "release" ? host_.releaseAxis(a[0], error)
                           : readScriptNumber(a[1], value) && host_.holdAxis(a[0], value, error);
  } else if (c.verb == "gamepad") {
    float value = 0;
    readScriptNumber(a[1], value);
    ok = host_.gamepad(*gamepadAxisFromName(a[0]), value, error);
  } else if (c.verb == "set") {
    ok = host_.write(a[0], ScriptValue::literal(a[1], c.quoted[1]), error);
  } else if (c.verb == "delete") {
    ok = host_.deleteKey(a[0], error);
  } else if (c.verb == "screenshot") {
    ok = host_.screenshot(a[0], error);
  } else if (c.verb == "screen") {
    std::int32_t width = 0, height = 0;
    readScriptNumber(a[0], width);
    readScriptNumber(a[1], height);
    ok = host_.screen(width, height, error);
  } else if (c.verb == "call") {
    std::string object, component, operation;
    splitCallTarget(a[0], object, component, operation);
    ok = host_.call(object, component, operation, a.size() == 2 ? a[1] : std::string(), error);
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

// False means the value could not be read, which stops the script; a comparison that fails or
// cannot be made returns true, so later steps still run.
bool ScriptRunner::executeAssert(const ScriptCommand& c) {
  const auto& a = c.args;
  ScriptValue actual;
  std::string error;
  if (!host_.read(a[0], actual, error)) {
    stopMissing(c, error);
    return false;
  }
  const ScriptValue expected = ScriptValue::literal(a[2], c.quoted[2]);
  double tolerance = 0;
  if (a.size() == 4) readScriptNumber(a[3], tolerance);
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
  // Set before the host is called, so a stop() made from inside host_.finish() returns at once
  // instead of finishing twice.
  finished_ = true;
  std::string problem;
  bool saved = false;
  try {
    saved = host_.finish(problem);
  } catch (const std::exception& e) {
    // A throw leaves saved false, so it counts as a failed save and the summary is still printed.
    problem = std::string("internal error: ") + e.what();
  }
  // 3 replaces only 0: after a failed assertion or a stop the status stays 1 or 2, and the save
  // problem shows only as saveProblem.
  if (!saved && exitCode_ == 0) exitCode_ = 3;
  Json s = summary(steps_, failed_, exitCode_);
  if (!stopMessage_.empty()) s["message"] = stopMessage_;
  if (!saved) s["saveProblem"] = problem;
  out_ << line(s) << '\n';
  out_.flush();
}

void reportUnplayable(std::ostream& out, const ScriptError& error) {
  if (error.line > 0) out << line({{"line", error.line}, {"ok", false}, {"message", error.message}}) << '\n';
  Json s = summary(0, 0, 2);
  if (error.line == 0) s["message"] = error.message;
  out << line(s) << '\n';
  out.flush();
}

}  // namespace engine
