#pragma once
// Runs the game's command line in the test's own process, as main() would, and collects what it
// printed: each line of standard output read as JSON (a line that is not JSON fails the test).
// Standard error holds what the run says and the engine's log, as a terminal would show them.

#include "app/Options.h"
#include "app/Runner.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace apptest {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
  double seconds = 0;
  std::vector<nlohmann::json> lines;
};

inline Outcome runFurrow(std::vector<std::string> args) {
  args.insert(args.begin(), "furrow");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Outcome o;
  std::ostringstream out, err;
  const engine::Log::Sink previous = engine::Log::setSink([&err](engine::LogLevel level, std::string_view text) {
    err << '[' << engine::Log::levelName(level) << "] " << text << '\n';
  });
  const auto start = std::chrono::steady_clock::now();
  furrow::Options options;
  if (furrow::parseOptions(static_cast<int>(argv.size()), argv.data(), options, o.exitCode, out, err)) {
    o.exitCode = furrow::run(options, out, err);
  }
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::Log::setSink(previous);
  o.out = out.str();
  o.err = err.str();
  std::istringstream in(o.out);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
    o.lines.push_back(parsed);
  }
  return o;
}

}  // namespace apptest
