// Arbitrary text as an automation script, parsed and played for a few frames against the real
// game headless. Every input must end as a rejected script or a played one, never a crash or a
// hang, and every line it prints must be JSON.

#include "app/AppAutomationHost.h"
#include "app/Session.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/persist/Settings.h"

#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

namespace {

// Enough for a load and a few steps; a script that waits longer is stopped, as --max-seconds would.
constexpr int kFramesPerInput = 30;

furrow::Session* session = nullptr;
std::filesystem::path dataDir;

// The session serves every input, so the end of a script only saves instead of closing it.
class ReusedHost : public furrow::AppAutomationHost {
 public:
  using AppAutomationHost::AppAutomationHost;
  bool finish(std::string& problem) override {
    if (session->settings().flush()) return true;
    problem = session->settings().saveProblem();
    return false;
  }
};

void checkJsonLines(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (nlohmann::json::parse(line, nullptr, false).is_discarded()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  std::string pattern = (std::filesystem::temp_directory_path() / "furrow-fuzz-script-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  dataDir = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  });
  furrow::Session::Config config;
  config.headless = true;
  config.dataDir = pattern;
  std::string error;
  session = furrow::Session::create(config, error).release();
  if (!session) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ostringstream out;
  engine::ScriptError error;
  auto script = engine::parseScript(text, error);
  if (!script) {
    engine::reportUnplayable(out, error);
    checkJsonLines(out.str());
    return 0;
  }
  session->world().time().setTimeScale(1);
  ReusedHost host(*session);
  engine::ScriptRunner runner(std::move(*script), host, out);
  for (int frame = 0; runner.advance(); ++frame) {
    if (frame == kFramesPerInput) {
      runner.stop("frame limit of the fuzzer");
      break;
    }
    session->frame(1.0 / 60);
  }
  if (!runner.finished() || runner.exitCode() < 0 || runner.exitCode() > 3) std::abort();
  checkJsonLines(out.str());
  return 0;
}
