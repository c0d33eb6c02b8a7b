#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace furrow {

bool parseOptions(int argc, char** argv, Options& options, int& exitCode) {
  CLI::App cli{"Furrow: drive, plough, sow, harvest and haul across twenty levels."};
  cli.add_flag("--headless", options.headless, "Run without a window (tests, automation)");
  cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", options.scene, "Start in this scene instead of the first one");
  cli.add_option("--data-dir", options.dataDir, "Keep saves in this folder");
  cli.add_option("--seed", options.seed, "Seed every random draw, so a run repeats exactly");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return false;
  }
  return true;
}

}  // namespace furrow
