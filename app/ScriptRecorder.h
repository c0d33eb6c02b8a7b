#pragma once
// Writes what the player does as an automation script that replays to the same result headless:
// the screen size, the seed, the scene, then each pointer, key and gamepad event with the frames
// between them. Recording runs frames of exactly 1/60 s, as replays do, so game time matches too.

#include "engine/platform/InputEvent.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace furrow {

class ScriptRecorder {
 public:
  /// The scene is loaded before frame 1, so its first frame is frame 2; script commands after the
  /// load run before frame 3. Events are placed relative to that.
  ScriptRecorder(const std::string& file, const std::string& scene, int width, int height, std::uint64_t seed);
  bool ok() const { return static_cast<bool>(out_); }

  /// An event the platform delivered in `frame` (the world's frame count while it was read).
  void record(const engine::InputEvent& event, std::int64_t frame);
  /// Ends the script so that it runs through `lastFrame`, the last frame played.
  void finish(std::int64_t lastFrame);

 private:
  void waitUntil(std::int64_t frame);

  std::ofstream out_;
  std::int64_t cursor_ = 3;
  bool finished_ = false;
};

}  // namespace furrow
