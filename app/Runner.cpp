#include "app/Runner.h"

#include "app/AppAutomationHost.h"
#include "app/ScriptRecorder.h"
#include "app/Session.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/persist/Settings.h"
#include "engine/platform/Platform.h"
#include "game/persistence/StoredKeys.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace furrow {
namespace {

// Headless runs, scripts and recordings all step exactly this much game time per frame, so
// they repeat exactly; only free play in a window follows the real clock.
constexpr double kFixedFrame = 1.0 / 60.0;

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

std::string startScene(const Options& options, engine::World& world) {
  if (!options.scene.empty()) return options.scene;
  if (options.level > 0) return "Gameplay";
  for (const char* preferred : {"Menu", "Gameplay", "Sandbox"}) {
    if (world.hasScene(preferred)) return preferred;
  }
  auto names = world.sceneNames();
  return names.empty() ? std::string() : names.front();
}

// The frame profile of a run: attached to the world while it lives, its summary printed when it
// goes. A script owns standard output, so with one the summary goes to standard error.
class ProfileOutput {
 public:
  ProfileOutput(const Options& options, engine::World& world)
      : world_(world), file_(options.profile), summaryOut_(options.script.empty() ? stdout : stderr) {
    world_.setProfile(&profile_);
  }
  ~ProfileOutput() {
    world_.setProfile(nullptr);
    if (ok()) std::fputs(profile_.summary().c_str(), summaryOut_);
  }
  ProfileOutput(const ProfileOutput&) = delete;
  ProfileOutput& operator=(const ProfileOutput&) = delete;
  bool ok() const { return file_.good(); }

 private:
  engine::World& world_;
  std::ofstream file_;
  engine::FrameProfile profile_{&file_};
  std::FILE* summaryOut_;
};

int runScript(const Options& options, Session& session) {
  std::ifstream in(options.script);
  if (!in) {
    std::cout << R"({"summary":true,"steps":0,"assertionsFailed":0,"exitCode":2,"ok":false,"message":"cannot read script '")"
              << options.script << "'\"}\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  engine::ScriptError error;
  auto script = engine::parseScript(text.str(), error);
  if (!script) {
    std::cout << fmt::format(R"({{"line":{},"ok":false,"message":{}}})", error.line,
                             nlohmann::json(error.message).dump())
              << '\n';
    std::cout << R"({"summary":true,"steps":0,"assertionsFailed":0,"exitCode":2,"ok":false})" << '\n';
    return 2;
  }
  AppAutomationHost host(session);
  engine::ScriptRunner runner(std::move(*script), host, std::cout);
  while (runner.advance()) {
    session.frame(kFixedFrame);
    if (session.world().quitRequested()) break;
  }
  return runner.exitCode();
}

int runFrames(const Options& options, Session& session, ScriptRecorder* recorder) {
  engine::World& world = session.world();
  const std::string scene = startScene(options, world);
  if (scene.empty()) {
    engine::logError("there are no scene files in the asset folder");
    return 2;
  }
  if (!world.hasScene(scene)) {
    engine::logError("no scene named '{}'; scenes: {}", scene, fmt::join(world.sceneNames(), ", "));
    return 2;
  }
  world.loadScene(scene);

  const bool fixed = session.headless() || recorder;
  double last = session.platform().seconds();
  for (int i = 0; options.frames == 0 || i < options.frames; ++i) {
    double dt = kFixedFrame;
    if (!fixed) {
      const double now = session.platform().seconds();
      dt = now - last;
      last = now;
    }
    session.frame(dt);
    if (world.quitRequested()) break;
    if (session.headless() && options.frames == 0) break;  // headless without a count: one frame
  }
  if (recorder) recorder->finish(world.time().frameCount());
  if (!options.screenshot.empty()) {
    std::string error;
    if (!session.screenshot(options.screenshot, error)) {
      engine::logError("screenshot: {}", error);
      return 1;
    }
  }
  engine::logInfo("ran {} frames of scene '{}'", world.time().frameCount(), world.activeScene().name());
  return 0;
}

}  // namespace

int run(const Options& options) {
  if (!options.headless && !displayAvailable()) {
    std::fprintf(stderr,
                 "furrow needs a display to open its window, and none was found (DISPLAY is not set).\n"
                 "To run without a window, use:  furrow --headless --frames 600\n"
                 "or start a virtual display:    xvfb-run -a furrow\n");
    return 1;
  }
  Session::Config config;
  config.headless = options.headless;
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  config.width = options.width;
  config.height = options.height;
  std::string error;
  auto session = Session::create(config, error);
  if (!session) {
    std::fprintf(stderr, "furrow: %s\n", error.c_str());
    return 1;
  }

  if (options.level > 0) {
    // What the level selection leaves behind when a level is chosen.
    engine::Settings& settings = session->settings();
    StoredKeys::CurrentLevel().set(settings, options.level);
    StoredKeys::UnlockLevel().createIfAbsent(settings);
  }

  std::unique_ptr<ProfileOutput> profile;
  if (!options.profile.empty()) {
    profile = std::make_unique<ProfileOutput>(options, session->world());
    if (!profile->ok()) {
      std::fprintf(stderr, "furrow: cannot write the profile '%s'\n", options.profile.c_str());
      return 1;
    }
  }

  if (!options.script.empty()) return runScript(options, *session);

  std::unique_ptr<ScriptRecorder> recorder;
  if (!options.record.empty()) {
    recorder = std::make_unique<ScriptRecorder>(options.record, startScene(options, session->world()),
                                                session->platform().width(), session->platform().height(),
                                                options.seed);
    if (!recorder->ok()) {
      std::fprintf(stderr, "furrow: cannot write '%s'\n", options.record.c_str());
      return 1;
    }
    engine::World* world = &session->world();
    session->events().listen([r = recorder.get(), world](const engine::InputEvent& e) {
      r->record(e, world->time().frameCount());
    });
  }
  return runFrames(options, *session, recorder.get());
}

}  // namespace furrow
