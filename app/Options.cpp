#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace furrow {

bool parseOptions(int argc, char** argv, Options& options, int& exitCode) {
  CLI::App cli{"Furrow: drive, plough, sow, harvest and haul across twenty levels."};
  cli.add_flag("--headless", options.headless, "Run without a window (tests, automation)");
  cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", options.scene, "Start in this scene instead of the menu");
  cli.add_option("--level", options.level, "Play this level of the gameplay scene at once")->check(CLI::Range(1, 20));
  cli.add_option("--data-dir", options.dataDir, "Keep saves in this folder");
  cli.add_option("--seed", options.seed, "Seed every random draw, so a run repeats exactly");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file (needs a window)");
  auto* script = cli.add_option("--script", options.script, "Play an automation script (see docs/automation.md)");
  cli.add_option("--record", options.record, "Record what you do as an automation script")->excludes(script);
  cli.add_option("--profile", options.profile,
                 "Write each frame's stage times to this file (JSON lines); print their median, p99 and maximum at exit");
  cli.add_option("--width", options.width, "Window width, or the screen width headless")->check(CLI::PositiveNumber);
  cli.add_option("--height", options.height, "Window height, or the screen height headless")->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return false;
  }
  if (!options.record.empty() && options.headless) {
    std::fprintf(stderr, "--record records a player in a window; it cannot run with --headless\n");
    exitCode = 2;
    return false;
  }
  return true;
}

}  // namespace furrow
