#pragma once
// Plays a parsed script against a running game, one command at a time, between frames. Each
// executed step prints one JSON line; the end prints a summary line.
//
//   ScriptRunner runner(script, host, std::cout);
//   while (runner.advance()) world.frame(1.0 / 60);
//   return runner.exitCode();
//
// A step's "ok" means it was applied to the running game, not that a write it made has reached
// storage: that is known only at the end, when the host finishes the run (see finish()), and the
// summary says so when it could not be saved. Text that is not valid UTF-8 (a Latin-1 byte in
// the script or in a stored string) is written with the replacement character, so every line
// stays valid JSON.

#include "engine/automation/AutomationHost.h"
#include "engine/automation/Script.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>

namespace engine {

class ScriptRunner {
 public:
  ScriptRunner(Script script, AutomationHost& host, std::ostream& out);

  /// Runs commands until one has to wait for frames. Returns false once the script is over
  /// (finished, or stopped by a missing object or field); the summary has then been printed.
  bool advance();
  /// Ends the script now with exit status 2 (a time limit, an error of the game): the step in
  /// progress is reported with `message`, then the summary. Nothing happens once it is over.
  void stop(const std::string& message);
  /// 0: every assertion held; 1: an assertion failed; 2: a step named something missing, or the
  /// script was stopped; 3: every assertion held but the run's writes could not be saved.
  int exitCode() const { return exitCode_; }
  int assertionsFailed() const { return failed_; }
  bool finished() const { return finished_; }

 private:
  enum class Waiting { Nothing, Frames, ScaledTime, RealTime, SceneStart, KeyRelease };

  bool waitOver();
  /// Runs one command; false stops the script.
  bool execute(const ScriptCommand& c);
  bool executeAssert(const ScriptCommand& c);
  /// One step's JSON line: its line, command and outcome, then `details` (an object) in order.
  void report(const ScriptCommand& c, bool ok, const nlohmann::ordered_json& details = nlohmann::ordered_json::object());
  void stopMissing(const ScriptCommand& c, const std::string& error);
  /// Finishes the run with the host and prints the summary.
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
  std::string stopMessage_;
};

/// What a script that cannot be played gets instead of its steps: the line at fault when there
/// is one (error.line > 0), then a summary with exit status 2.
void reportUnplayable(std::ostream& out, const ScriptError& error);

}  // namespace engine
