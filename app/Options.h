#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace furrow {

struct Options {
  /// A script that has not ended after this long is taken to be stuck.
  static constexpr double kDefaultMaxSeconds = 600;

  bool headless = false;
  /// Frames to run before exiting; 0 runs until the game quits (or the script ends).
  int frames = 0;
  std::string scene;
  /// Plays this level of the gameplay scene at once, as choosing it in the menu would; the run
  /// checks it against the scene's level table.
  int level = 0;
  /// Lets the level bot play this level headless (or in a window) and report how it went.
  int botLevel = 0;
  std::optional<std::string> dataDir;
  std::uint64_t seed = 1;
  std::string screenshot;
  std::string script;
  /// Stops a script after this many seconds of real time; 0 never does.
  double maxSeconds = kDefaultMaxSeconds;
  std::string record;
  /// Writes each frame's stage times to this file as JSON lines, and a summary at exit.
  std::string profile;
  int width = 1280;
  int height = 720;
};

/// Fills `options` from the command line. Returns false when the program should exit at once
/// (help shown on `out`, or bad arguments explained on `err`), with the exit code in `exitCode`.
bool parseOptions(int argc, char** argv, Options& options, int& exitCode, std::ostream& out, std::ostream& err);

}  // namespace furrow
