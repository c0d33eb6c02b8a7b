// furrow: the game's executable. Parses the command line, picks the window or headless backends
// and runs the frame loop.

#include "app/Options.h"
#include "app/Runner.h"

#include <iostream>

int main(int argc, char** argv) {
  furrow::Options options;
  if (int exitCode = 0; !furrow::parseOptions(argc, argv, options, exitCode, std::cout, std::cerr)) return exitCode;
  return furrow::run(options, std::cout, std::cerr);
}
