#include "HeadlessSession.h"
#include "app/ScriptRecorder.h"
#include "app/Session.h"
#include "app/AppAutomationHost.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using apptest::headlessSession;

constexpr double kFrame = 1.0 / 60.0;

glm::vec3 vehiclePosition(furrow::Session& s) {
  engine::Object* v = s.world().findPath("Vehicle");
  return v ? v->transform().position() : glm::vec3(NAN);
}

engine::InputEvent pointer(engine::InputEvent::Type type, int finger, glm::vec2 p) {
  engine::InputEvent e;
  e.type = type;
  e.finger = finger;
  e.x = p.x;
  e.y = p.y;
  return e;
}

engine::InputEvent key(engine::InputEvent::Type type, engine::Key k) {
  engine::InputEvent e;
  e.type = type;
  e.key = k;
  return e;
}

// The script's end closes the session; the vehicle is looked at just before.
class PositionAtTheEnd : public furrow::AppAutomationHost {
 public:
  explicit PositionAtTheEnd(furrow::Session& session) : AppAutomationHost(session), session_(session) {}
  bool finish(std::string& problem) override {
    position = vehiclePosition(session_);
    return AppAutomationHost::finish(problem);
  }
  glm::vec3 position{NAN};

 private:
  furrow::Session& session_;
};

}  // namespace

// A player's session, recorded as it is played, replays headless to the same place: the
// recorder and the replay agree on which frame every event belongs to.
TEST(RecordReplay, ARecordedDriveReplaysToTheSamePosition) {
  // Other checkouts on the machine run this test too; a fixed folder name would be shared.
  const auto dir =
      std::filesystem::path(testing::TempDir()) / ("furrow_record_replay_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::string scriptFile = (dir / "drive.txt").string();

  glm::vec3 recorded;
  {
    auto s = headlessSession(dir / "play");
    ASSERT_TRUE(s);
    furrow::ScriptRecorder recorder(scriptFile, "Sandbox", s->platform().width(), s->platform().height(), 1);
    s->events().listen([&](const engine::InputEvent& e) { recorder.record(e, s->world().time().frameCount()); });
    s->world().loadScene("Sandbox");
    engine::HeadlessPlatform& p = *s->headlessPlatform();
    for (int frame = 1; frame <= 400; ++frame) {
      // Everything here arrives as if from the window: the gas pedal held by a finger, a tap of
      // the steering key in between, a push of a gamepad's stick, and the pedal let go.
      if (frame == 20) {
        engine::Object* gas = s->world().findPath("Canvas/Gas");
        ASSERT_TRUE(gas);
        auto at = s->ui().screenPointOf(*gas);
        ASSERT_TRUE(at);
        p.inject(pointer(engine::InputEvent::Type::PointerDown, 1, *at));
      }
      if (frame == 90) p.inject(key(engine::InputEvent::Type::KeyDown, engine::Key::D));
      if (frame == 130) p.inject(key(engine::InputEvent::Type::KeyUp, engine::Key::D));
      if (frame == 160 || frame == 200) {
        p.inject({.type = engine::InputEvent::Type::GamepadAxis, .pad = engine::GamepadAxis::LeftX,
                  .value = frame == 160 ? -0.7f : 0});
      }
      if (frame == 250) p.inject(pointer(engine::InputEvent::Type::PointerUp, 1, {1000, 600}));
      s->frame(kFrame);
    }
    recorder.finish(s->world().time().frameCount());
    recorded = vehiclePosition(*s);
  }
  ASSERT_GT(glm::length(recorded), 5.f) << "the drive should have gone somewhere";

  std::ifstream in(scriptFile);
  std::stringstream text;
  text << in.rdbuf();
  engine::ScriptError error;
  auto script = engine::parseScript(text.str(), error);
  ASSERT_TRUE(script) << "line " << error.line << ": " << error.message << "\n" << text.str();

  auto s = headlessSession(dir / "replay");
  ASSERT_TRUE(s);
  PositionAtTheEnd host(*s);
  std::ostringstream out;
  engine::ScriptRunner runner(std::move(*script), host, out);
  while (runner.advance()) s->frame(kFrame);
  EXPECT_EQ(runner.exitCode(), 0) << out.str();
  EXPECT_EQ(s->world().time().frameCount(), 400);
  const glm::vec3 replayed = host.position;
  EXPECT_FLOAT_EQ(replayed.x, recorded.x);
  EXPECT_FLOAT_EQ(replayed.y, recorded.y);
  EXPECT_FLOAT_EQ(replayed.z, recorded.z);
  s.reset();
  std::filesystem::remove_all(dir);
}
