/*
 * Runs the whole game for one command line and turns the outcome into an exit code. Cheap checks
 * come first (display, script text, level numbers), so a bad request ends before a session is
 * created. The session is then prepared with the chosen level and an optional profile, and one
 * mode takes over: script, bot, browser loop or plain frames. Each mode drives the world through
 * the session's frame call, and a recorder can listen in on plain frames.
 */
#include "app/Runner.h"

#include "app/AppAutomationHost.h"
#include "app/ScriptRecorder.h"
#include "app/Session.h"
#include "app/bot/LevelBot.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/persist/Settings.h"
#include "engine/platform/Platform.h"
#include "game/gameplay/GameManager.h"
#include "game/persistence/StoredKeys.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif

namespace furrow {
namespace {

// Headless runs, scripts and recordings all step exactly this much game time per frame, so
// they repeat exactly; only free play in a window follows the real clock.
constexpr double kFixedFrame = 1.0 / 60.0;

// The exit status of a headless run whose writes could not be saved (scripts say the same).
constexpr int kExitUnsaved = 3;

// A variable that is set but empty counts as no display, hence the test of the first character as
// well as the pointer.
bool displayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
#endif
}

// An explicit scene wins over --level, and --level over the preferred list. The first two are
// returned unchecked, so loadStartScene still has to ask whether the scene exists. An empty result
// means there are no scenes at all.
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
  ProfileOutput(const Options& options, engine::World& world, std::ostream& out, std::ostream& err)
      : world_(world), file_(options.profile), summaryOut_(options.script.empty() ? out : err) {
    world_.setProfile(&profile_);
  }
  // Detaches first, because the world holds a pointer to profile_, which is about to go. The
  // summary is skipped if the file failed to open or a write failed.
  ~ProfileOutput() {
    world_.setProfile(nullptr);
    if (ok()) summaryOut_ << profile_.summary() << std::flush;
  }
  // A copy would have its own profile_ while the world still pointed to the first one.
  ProfileOutput(const ProfileOutput&) = delete;
  ProfileOutput& operator=(const ProfileOutput&) = delete;
  bool ok() const { return file_.good(); }

 private:
  engine::World& world_;
  std::ofstream file_;
  // Takes the address of file_, so file_ must stay declared above it: members are built in this
  // order and destroyed in reverse.
  engine::FrameProfile profile_{&file_};
  std::ostream& summaryOut_;
};

// Reads and checks the script before anything else starts, so a bad one costs no game start.
std::optional<engine::Script> loadScript(const std::string& file, engine::ScriptError& error) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some systems and fail only on reading, so it is
  // caught here with a clearer message. The error_code overload keeps a missing path from
  // throwing; that case falls to the stream check below.
  if (std::filesystem::is_directory(file, ec)) {
    error = {0, "cannot read script '" + file + "': it is a folder"};
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // Looks at `in`, not `text`: copying an empty file sets the fail bit on `text` only, so an empty
  // script still reaches the parser.
  if (!in || in.bad()) {
    error = {0, "cannot read script '" + file + "'"};
    return std::nullopt;
  }
  return engine::parseScript(text.str(), error);
}

// Why `level` cannot be played, or nothing when the gameplay scene's table has it.
std::optional<std::string> levelProblem(const std::string& option, int level) {
  // Uses an asset library of its own, since this runs before any session exists.
  engine::AssetLibrary assets;
  engine::Json scene;
  if (auto error = engine::AssetLibrary::readFile(assets.scenePath("Gameplay"), scene)) {
    return option + " needs the gameplay scene: " + error->text();
  }
  const std::optional<int> levels = GameManager::LevelCountOf(scene);
  if (!levels || *levels == 0) return option + " " + std::to_string(level) + ": the gameplay scene has no level table";
  // Only the upper end is tested, because run() skips levels of 0 or less. With 20 levels, 20
  // passes and 21 is refused.
  if (level > *levels) {
    return fmt::format("{} {}: there is no such level; the gameplay scene has levels 1 to {}", option, level, *levels);
  }
  return std::nullopt;
}

// Lets the script advance, then steps one fixed frame, so what a command queues is read by the
// frame that follows it. A timeout, a game that quits early and an exception all go through
// runner.stop, which leaves the runner to supply the exit code in every case.
int runScript(engine::Script script, const Options& options, Session& session, std::ostream& out) {
  AppAutomationHost host(session);
  engine::ScriptRunner runner(std::move(script), host, out);
  // steady_clock is unaffected by changes to the system time. The limit counts real seconds,
  // whereas game time moves 1/60 s per frame however long the frame takes.
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  try {
    while (runner.advance()) {
      if (options.maxSeconds > 0 && elapsed() > options.maxSeconds) {
        runner.stop(fmt::format("stopped after {} seconds of real time (--max-seconds)", options.maxSeconds));
        break;
      }
      session.frame(kFixedFrame);
      if (session.world().quitRequested()) {
        runner.stop("the game quit before the script ended");
        break;
      }
    }
  } catch (const std::exception& e) {
    runner.stop(std::string("internal error: ") + e.what());
  }
  return runner.exitCode();
}

// One line on how the bot's level went; exit status 1 when it was not won.
int runBot(int level, Session& session, std::ostream& out) {
  LevelBot::Result result;
  try {
    result = LevelBot(session, level).play();
  } catch (const std::exception& e) {
    // When play() throws, nothing was assigned to the result, so the level and reason are filled
    // in here for the line printed below.
    result.level = level;
    result.reason = std::string("internal error: ") + e.what();
  }
  out << LevelBot::describe(result) << std::endl;
  // An unsaved session outranks the bot's result: a level that was won but not saved exits with 3,
  // not 0.
  if (!session.close()) return kExitUnsaved;
  return result.won ? 0 : 1;
}

// Requests the first scene; false, after saying why, when there is none to load.
bool loadStartScene(const Options& options, engine::World& world) {
  const std::string scene = startScene(options, world);
  if (scene.empty()) {
    engine::logError("there are no scene files in the asset folder");
    return false;
  }
  if (!world.hasScene(scene)) {
    engine::logError("no scene named '{}'; scenes: {}", scene, fmt::join(world.sceneNames(), ", "));
    return false;
  }
  world.loadScene(scene);
  return true;
}

int runFrames(const Options& options, Session& session, ScriptRecorder* recorder) {
  engine::World& world = session.world();
  if (!loadStartScene(options, world)) return 2;

  // A recording needs fixed steps even in a window, since its waits are counted in frames and the
  // headless replay uses the same step. 600 such frames are 10 seconds of game time.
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
  // Passes on the total frame count so that the recording also covers the quiet time after the
  // last input.
  if (recorder) recorder->finish(world.time().frameCount());
  // Taken before close(), while the session still has its last frame.
  if (!options.screenshot.empty()) {
    std::string error;
    if (!session.screenshot(options.screenshot, error)) {
      engine::logError("screenshot: {}", error);
      return 1;
    }
  }
  // Logged before close(), as it reads the active scene from the world.
  engine::logInfo("ran {} frames of scene '{}'", world.time().frameCount(), world.activeScene().name());
  // A window's player saw the notice; a headless run has only its exit status to say it.
  if (!session.close() && session.headless()) return kExitUnsaved;
  return 0;
}

}  // namespace

int run(const Options& options, std::ostream& out, std::ostream& err) {
  if (!options.headless && !displayAvailable()) {
    err << "furrow needs a display to open its window, and none was found (DISPLAY is not set).\n"
           "To run without a window, use:  furrow --headless --frames 600\n"
           "or start a virtual display:    xvfb-run -a furrow\n";
    return 1;
  }
  std::optional<engine::Script> script;
  // Parsed here but played much later; an unplayable script is reported on `out`, where the reader
  // of a script's output expects it.
  if (!options.script.empty()) {
    engine::ScriptError error;
    script = loadScript(options.script, error);
    if (!script) {
      engine::reportUnplayable(out, error);
      return 2;
    }
  }
  for (const auto& [option, level] : {std::pair<std::string, int>{"--level", options.level}, {"--bot-level", options.botLevel}}) {
    if (level <= 0) continue;
    if (std::optional<std::string> problem = levelProblem(option, level)) {
      err << "furrow: " << *problem << '\n';
      return 2;
    }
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
    err << "furrow: " << error << '\n';
    return 1;
  }
  // A window run carries on with a shared data folder; only headless runs are stopped here.
  if (session->headless() && session->dataFolderInUse()) {
    const std::string message = "the data folder is in use by another running game; a headless run needs it to itself";
    if (script) {
      engine::reportUnplayable(out, {0, message});
    } else {
      err << "furrow: " << message << '\n';
    }
    return 2;
  }

  // Must happen before a scene is loaded, so that the scene starts with the chosen level already
  // stored. createIfAbsent leaves a player's existing unlock value alone.
  if (options.level > 0) {
    // What the level selection leaves behind when a level is chosen.
    engine::Settings& settings = session->settings();
    StoredKeys::CurrentLevel().set(settings, options.level);
    StoredKeys::UnlockLevel().createIfAbsent(settings);
  }

  // Declared after the session so that it is destroyed first: its destructor still calls into the
  // session's world.
  std::unique_ptr<ProfileOutput> profile;
  if (!options.profile.empty()) {
    profile = std::make_unique<ProfileOutput>(options, session->world(), out, err);
    if (!profile->ok()) {
      err << "furrow: cannot write the profile '" << options.profile << "'\n";
      return 1;
    }
  }

  // The script has to be tested before the other modes, and from here on it is moved from.
  if (script) return runScript(std::move(*script), options, *session, out);
  if (options.botLevel > 0) return runBot(options.botLevel, *session, out);
#ifdef __EMSCRIPTEN__
  if (!session->headless()) return loadStartScene(options, session->world()) ? runInBrowser(std::move(session)) : 2;
#endif

  std::unique_ptr<ScriptRecorder> recorder;
  if (!options.record.empty()) {
    // Gets its scene from the same function loadStartScene uses, so the recorded load line names
    // the scene that is actually played.
    recorder = std::make_unique<ScriptRecorder>(options.record, startScene(options, session->world()),
                                                session->platform().width(), session->platform().height(),
                                                options.seed);
    if (!recorder->ok()) {
      err << "furrow: cannot write '" << options.record << "'\n";
      return 1;
    }
    engine::World* world = &session->world();
    // The lambda keeps raw pointers to the recorder and the world, so no frame may run once either
    // is gone. Both outlast runFrames below.
    session->events().listen([r = recorder.get(), world](const engine::InputEvent& e) {
      r->record(e, world->time().frameCount());
    });
  }
  // The recorder is null in ordinary play, which is how runFrames knows to follow the real clock
  // in a window.
  return runFrames(options, *session, recorder.get());
}

}  // namespace furrow
