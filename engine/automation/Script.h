#pragma once
// The automation script: one command a line, parsed up front so a script with a typo fails before
// it has played anything. The format is documented in docs/automation.md.

#include <optional>
#include <string>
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

/// Splits a line into words; "double quoted" words may hold spaces and \" \\ \n escapes.
/// Returns false (with a message) for an unterminated quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
                     std::string& error);

/// Parses and checks every line: known verbs, argument counts, numbers where numbers go.
std::optional<Script> parseScript(const std::string& text, ScriptError& error);

}  // namespace engine
