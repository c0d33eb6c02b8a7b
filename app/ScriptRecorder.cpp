/*
 * Writes a player's input as an automation script while the game runs. The constructor writes the
 * setup lines, record() adds a line per input event after any wait it needs, and finish() closes
 * with the remaining frames.
 */
#include "app/ScriptRecorder.h"

#include <fmt/format.h>

namespace furrow {

ScriptRecorder::ScriptRecorder(const std::string& file, const std::string& scene, int width, int height,
                               std::uint64_t seed)
    : out_(file) {
  // Size and seed come before the load line, so a replay has both in place when the scene starts.
  out_ << "# Recorded with furrow --record; replay with: furrow --headless --script " << file << "\n";
  out_ << "screen " << width << ' ' << height << "\n";
  out_ << "seed " << seed << "\n";
  out_ << "load " << scene << "\n";
}

void ScriptRecorder::waitUntil(std::int64_t frame) {
  // Several events in one frame share a single wait. With the cursor at 10, an event at frame 25
  // writes "wait 15 frames", and a second one at 25 writes none.
  if (frame > cursor_) {
    out_ << "wait " << (frame - cursor_) << " frames\n";
    cursor_ = frame;
  }
}

void ScriptRecorder::record(const engine::InputEvent& e, std::int64_t frame) {
  using T = engine::InputEvent::Type;
  switch (e.type) {
    case T::PointerDown:
      waitUntil(frame);
      // fmt prints the shortest digits that read back as the same number, so positions are not
      // rounded as a stream's default six digits would.
      out_ << fmt::format("pointer down {} {} {}\n", e.finger, e.x, e.y);
      break;
    case T::PointerMove:
      waitUntil(frame);
      out_ << fmt::format("pointer drag {} {} {}\n", e.finger, e.x, e.y);
      break;
    case T::PointerUp:
      waitUntil(frame);
      out_ << fmt::format("pointer up {} {} {}\n", e.finger, e.x, e.y);
      break;
    case T::KeyDown:
    case T::KeyUp:
      // An unknown key has no name to replay; leaving before waitUntil keeps the cursor where it
      // was.
      if (e.key == engine::Key::Unknown) break;
      waitUntil(frame);
      out_ << (e.type == T::KeyDown ? "key down " : "key up ") << engine::keyName(e.key) << "\n";
      break;
    case T::Resize:
      waitUntil(frame);
      out_ << "screen " << e.width << ' ' << e.height << "\n";
      break;
    case T::GamepadAxis:
      waitUntil(frame);
      out_ << fmt::format("gamepad {} {}\n", engine::gamepadAxisName(e.pad), e.value);
      break;
    case T::Quit:
    case T::Background:
      break;
  }
}

void ScriptRecorder::finish(std::int64_t lastFrame) {
  if (finished_) return;
  finished_ = true;
  // The extra frame makes the script run past the last one counted: with the cursor at 100 and
  // lastFrame 130 it waits 31 frames.
  waitUntil(lastFrame + 1);
  out_.flush();
}

}  // namespace furrow
