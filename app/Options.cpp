/*
 * Turns the command line into an Options value, or into an exit code when the program should stop.
 * Each option is bound straight to its field, so one that is not given keeps the default from the
 * struct. Validators refuse bad text during parsing, and rules that need several finished values
 * are checked afterwards.
 */
#include "app/Options.h"

#include "engine/automation/Script.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <ostream>
#include <string>

namespace furrow {
namespace {

// CLI11 checks the text as typed; reading it as the option's own type, the way scripts read their
// numbers, rejects what would wrap (a negative seed) or be cut (a seed past 64 bits) on the way in.
CLI::Validator wholeNumberOf64Bits() {
  // CLI11 takes an empty string as "valid" and any other as the error message.
  // 18446744073709551615 passes; one more, or -1, is refused.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        if (engine::readScriptNumber(text, value)) return {};
        return "must be a whole number from 0 to 18446744073709551615, got '" + text + "'";
      },
      "0..2^64-1");
}

CLI::Validator finiteNonNegative() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0;
        // The comparison is written so that NaN fails it too; 0 must pass because it means no time
        // limit.
        if (engine::readScriptNumber(text, value) && value >= 0) return {};
        return "must be a number of seconds, 0 or more, got '" + text + "'";
      },
      "SECONDS");
}

CLI::Validator notEmpty() {
  return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must name a folder" : ""; },
                        "DIR");
}

}  // namespace

// On false the fields may already hold parsed values, so the caller should use only exitCode.
bool parseOptions(int argc, char** argv, Options& options, int& exitCode, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Furrow: drive, plough, sow, harvest and haul across twenty levels."};
  cli.add_flag("--headless", options.headless, "Run without a window (tests, automation)");
  cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", options.scene, "Start in this scene instead of the menu");
  cli.add_option("--level", options.level, "Play this level of the gameplay scene at once")->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", options.dataDir, "Keep saves in this folder")->check(notEmpty());
  cli.add_option("--seed", options.seed, "Seed every random draw, so a run repeats exactly")->check(wholeNumberOf64Bits());
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file (needs a window)");
  // The pointer is kept because --bot-level and --record both name this option as one they cannot
  // be combined with.
  auto* script = cli.add_option("--script", options.script, "Play an automation script (see docs/automation.md)");
  cli.add_option("--bot-level", options.botLevel, "Let the level bot play this level and say how it went")
      ->check(CLI::PositiveNumber)
      ->excludes(script);
  // capture_default_str copies the field's present value into the help text, so help shows 600 as
  // long as the caller passes fresh options.
  cli.add_option("--max-seconds", options.maxSeconds,
                 "Stop a script after this many seconds of real time (0: never)")
      ->capture_default_str()
      ->check(finiteNonNegative());
  cli.add_option("--record", options.record, "Record what you do as an automation script")->excludes(script);
  cli.add_option("--profile", options.profile,
                 "Write each frame's stage times to this file (JSON lines); print their median, p99 and maximum at exit");
  cli.add_option("--width", options.width, "Window width, or the screen width headless")->check(CLI::PositiveNumber);
  cli.add_option("--height", options.height, "Window height, or the screen height headless")->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help arrives as a ParseError as well. CLI11's exit prints help to `out` or the error to
    // `err`, and returns 0 for help and nonzero for a mistake.
    exitCode = cli.exit(e, out, err);
    return false;
  }
  // Checked after parsing, when both values are final whatever order they were typed in.
  if (!options.record.empty() && options.headless) {
    err << "--record records a player in a window; it cannot run with --headless\n";
    exitCode = 2;
    return false;
  }
  return true;
}

}  // namespace furrow
