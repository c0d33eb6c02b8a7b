#include "app/Runner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdio>
#include <cstdlib>

namespace furrow {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int runHeadless(const Options& options) {
  engine::World world(options.seed);
  world.registerScene("Empty", [](engine::World&) {});
  const std::string scene = options.scene.empty() ? "Empty" : options.scene;
  if (!world.hasScene(scene)) {
    engine::logError("no scene named '{}'", scene);
    return 2;
  }
  world.loadScene(scene);
  const int frames = options.frames > 0 ? options.frames : 1;
  world.runFrames(frames, kHeadlessFrame);
  engine::logInfo("ran {} frames of scene '{}'", world.time().frameCount(), world.activeScene().name());
  return 0;
}

}  // namespace

int run(const Options& options) {
  if (options.headless) return runHeadless(options);
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "furrow needs a display to open its window, and none was found (DISPLAY is not set).\n"
                 "To run without a window, use:  furrow --headless --frames 600\n"
                 "or start a virtual display:    xvfb-run -a furrow\n");
    return 1;
  }
  std::fprintf(stderr, "furrow: the window backend is not built into this binary yet; use --headless.\n");
  return 1;
}

}  // namespace furrow
