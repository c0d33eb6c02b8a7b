#pragma once
// The automation script: one command a line, parsed up front so a script with a typo fails before
// it has played anything. The format is documented in docs/automation.md.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptCommand {
  int line = 0;
  /// The line as written, for the report.
  std::string text;
  /// The command word ("load", "wait", "press", "assert", ...).
  std::string verb;
  /// The words after the verb; quoted strings arrive unquoted and unescaped.
  std::vector<std::string> args;
  /// Which args were quoted: a quoted "12" is a string, not a number.
  std::vector<bool> quoted;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptCommand> commands;
};

/// The longest wait a script may ask for: a day of game time, in frames of 1/60 s or in seconds.
inline constexpr std::int64_t kMaxWaitFrames = 24 * 60 * 60 * 60;
inline constexpr double kMaxWaitSeconds = 24 * 60 * 60;
/// The highest time scale a script may set. The engine runs only a few physics steps a frame, so far
/// above 1 the simulation falls behind scaled time anyway; past this, timers and waits in scaled
/// seconds would race through their values while nothing on screen moves.
inline constexpr float kMaxTimeScale = 100;

/// Reads a whole word as a number of the given type. False for anything else: other text, a value
/// outside the type's range, a NaN or an infinity. The checker and the runner read with the same
/// functions, so what passed the check always converts.
bool readScriptNumber(std::string_view word, std::int64_t& out);
bool readScriptNumber(std::string_view word, std::uint64_t& out);
bool readScriptNumber(std::string_view word, std::int32_t& out);
bool readScriptNumber(std::string_view word, double& out);
bool readScriptNumber(std::string_view word, float& out);

/// Splits "OBJECT/PATH:Component.Operation" into its object path, component and operation; false
/// when a part is missing.
bool splitCallTarget(std::string_view target, std::string& object, std::string& component, std::string& operation);

/// Splits a line into words; "double quoted" words may hold spaces and \" \\ \n escapes.
/// Returns false (with a message) for an unterminated quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
                     std::string& error);

/// Parses and checks every line: known verbs, argument counts, numbers of the right type and
/// range where numbers go.
std::optional<Script> parseScript(const std::string& text, ScriptError& error);

}  // namespace engine
