#pragma once
// Plays a parsed script against a running game, one command at a time, between frames. Each
// executed step prints one JSON line; the end prints a summary line.
//
//   ScriptRunner runner(script, host, std::cout);
//   while (runner.advance()) world.frame(1.0 / 60);
//   return runner.exitCode();

#include "engine/automation/AutomationHost.h"
#include "engine/automation/Script.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>

namespace engine {

class ScriptRunner {
 public:
  ScriptRunner(Script script, AutomationHost& host, std::ostream& out);

  /// Runs commands until one has to wait for frames. Returns false once the script is over
  /// (finished, or stopped by a missing object or field); the summary has then been printed.
  bool advance();
  /// 0: every assertion held; 1: an assertion failed; 2: a step named something missing.
  int exitCode() const { return exitCode_; }
  int assertionsFailed() const { return failed_; }

 private:
  enum class Waiting { Nothing, Frames, ScaledTime, RealTime, SceneStart, KeyRelease };

  bool waitOver();
  /// Runs one command; false stops the script.
  bool execute(const ScriptCommand& c);
  bool executeAssert(const ScriptCommand& c);
  /// One step's JSON line: its line, command and outcome, then `details` (an object) in order.
  void report(const ScriptCommand& c, bool ok, const nlohmann::ordered_json& details = nlohmann::ordered_json::object());
  void stopMissing(const ScriptCommand& c, const std::string& error);
  void finish();

  Script script_;
  AutomationHost& host_;
  std::ostream& out_;
  std::size_t next_ = 0;
  Waiting waiting_ = Waiting::Nothing;
  std::int64_t framesLeft_ = 0;
  double until_ = 0;
  std::uint64_t loadsBefore_ = 0;
  bool loadSeen_ = false;
  Key keyToRelease_ = Key::Unknown;
  int steps_ = 0;
  int failed_ = 0;
  int exitCode_ = 0;
  bool finished_ = false;
};

}  // namespace engine
