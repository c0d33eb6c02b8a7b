/*
 * Plays a driving script against a headless session and checks that the vehicle's position grows
 * evenly from frame to frame. The runner and the session take turns until the script ends; the
 * script's output is collected as JSON lines, and readValues turns its readings back into numbers
 * whose differences are compared.
 */
#include "HeadlessSession.h"
#include "app/AppAutomationHost.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The positions the script read, one per frame, in order.
std::vector<double> readValues(const std::string& output) {
  std::vector<double> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    // rfind from position 0 can match at the very start alone, so this is a prefix test that
    // passes over the output of other commands.
    if (j.contains("command") && j["command"].get<std::string>().rfind("read ", 0) == 0) out.push_back(j["value"]);
  }
  return out;
}

}  // namespace

TEST(SmoothMotion, AtCruiseTheVehicleAdvancesEveryFrameByNearlyTheSameAmount) {
  std::ifstream in(std::string(FURROW_TEST_SCRIPTS) + "/sandbox_smooth.txt");
  std::stringstream text;
  text << in.rdbuf();
  engine::ScriptError error;
  auto script = engine::parseScript(text.str(), error);
  ASSERT_TRUE(script) << "line " << error.line << ": " << error.message;

  const auto dir = std::filesystem::path(testing::TempDir()) / "furrow_smooth_motion";
  std::filesystem::remove_all(dir);
  auto session = apptest::headlessSession(dir);
  ASSERT_TRUE(session);
  furrow::AppAutomationHost host(*session);
  std::ostringstream out;
  engine::ScriptRunner runner(std::move(*script), host, out);
  while (runner.advance()) session->frame(1.0 / 60);
  ASSERT_EQ(runner.exitCode(), 0) << out.str();

  const std::vector<double> z = readValues(out.str());
  ASSERT_EQ(z.size(), 25u);
  std::vector<double> advance;
  for (std::size_t i = 1; i < z.size(); ++i) advance.push_back(z[i] - z[i - 1]);
  const auto [least, most] = std::minmax_element(advance.begin(), advance.end());
  EXPECT_GT(*least, 0.15) << out.str();  // 40 km/h is 0.185 m a frame
  // The bound above keeps the divisor positive. With a least step of 0.185 m, the largest must
  // stay under about 0.194 m.
  EXPECT_LT(*most / *least, 1.05) << out.str();
}
