#pragma once
// The automation host of the real game: scripts press UI buttons, touch the screen, press keys
// and move gamepad axes through the same event path the player's input takes, and read and write
// stored keys and described fields of live objects. "axis:NAME" reads a driving axis as the
// vehicle reads it (the game's registry of on-screen controls).

#include "engine/automation/AutomationHost.h"

namespace furrow {

class Session;

class AppAutomationHost : public engine::AutomationHost {
 public:
  explicit AppAutomationHost(Session& session) : session_(session) {}

  engine::World& world() override;
  bool press(const std::string& path, std::string& error) override;
  bool pointer(engine::PointerAction phase, int finger, const engine::PointerTarget& target, std::string& error) override;
  bool key(engine::Key key, bool down, std::string& error) override;
  bool holdAxis(const std::string& name, float value, std::string& error) override;
  bool releaseAxis(const std::string& name, std::string& error) override;
  bool gamepad(engine::GamepadAxis axis, float value, std::string& error) override;
  bool read(const std::string& source, engine::ScriptValue& out, std::string& error) override;
  bool write(const std::string& target, const engine::ScriptValue& value, std::string& error) override;
  bool deleteKey(const std::string& key, std::string& error) override;
  bool screenshot(const std::string& file, std::string& error) override;
  bool screen(int width, int height, std::string& error) override;
  bool call(const std::string& object, const std::string& component, const std::string& operation,
            const std::string& argument, std::string& error) override;
  /// Closes the session (see Session::close).
  bool finish(std::string& problem) override;

 private:
  Session& session_;
};

}  // namespace furrow
