#include "app/AppAutomationHost.h"

#include "app/Session.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/persist/Settings.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/reflect/FieldAccess.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputController.h"

#include <charconv>

namespace furrow {
namespace {

// "axis:Vertical": a driving axis as the vehicle reads it.
constexpr std::string_view kAxisPrefix = "axis:";

// "int:Key", "float:Key", "string:Key": which kind of stored key a script means.
bool splitStoredKey(const std::string& text, std::string& kind, std::string& key) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  kind = text.substr(0, colon);
  key = text.substr(colon + 1);
  return (kind == "int" || kind == "float" || kind == "string") && !key.empty() && key.find('/') == std::string::npos;
}

// "Object/Path:Component.field": the object path and the field path after the last colon that
// is followed by a component name.
bool splitFieldPath(const std::string& text, std::string& object, std::string& field) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  object = text.substr(0, colon);
  field = text.substr(colon + 1);
  return true;
}

engine::ScriptValue fromJson(const engine::Json& json) {
  if (json.is_boolean()) return engine::ScriptValue::ofBool(json.get<bool>());
  if (json.is_number()) return engine::ScriptValue::ofNumber(json.get<double>());
  if (json.is_string()) return engine::ScriptValue::ofString(json.get<std::string>());
  return engine::ScriptValue::ofString(engine::dumpJson(json));
}

}  // namespace

engine::World& AppAutomationHost::world() { return session_.world(); }

bool AppAutomationHost::press(const std::string& path, std::string& error) {
  engine::Object* object = world().findPath(path);
  if (!object) {
    error = "no object at '" + path + "'";
    return false;
  }
  return session_.ui().press(*object, &error);
}

bool AppAutomationHost::pointer(engine::PointerAction phase, int finger, const engine::PointerTarget& target,
                                std::string& error) {
  glm::vec2 p(target.x, target.y);
  if (!target.path.empty()) {
    engine::Object* object = world().findPath(target.path);
    if (!object) {
      error = "no object at '" + target.path + "'";
      return false;
    }
    auto centre = session_.ui().screenPointOf(*object);
    if (!centre) {
      error = "'" + target.path + "' is not on a canvas";
      return false;
    }
    p = *centre;
  }
  engine::InputEvent e;
  e.type = phase == engine::PointerAction::Down   ? engine::InputEvent::Type::PointerDown
           : phase == engine::PointerAction::Drag ? engine::InputEvent::Type::PointerMove
                                                 : engine::InputEvent::Type::PointerUp;
  e.finger = finger;
  e.x = p.x;
  e.y = p.y;
  session_.events().inject(e);
  return true;
}

bool AppAutomationHost::key(engine::Key key, bool down, std::string&) {
  engine::InputEvent e;
  e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
  e.key = key;
  session_.events().inject(e);
  return true;
}

bool AppAutomationHost::holdAxis(const std::string& name, float value, std::string&) {
  session_.input().holdAxis(name, value);
  return true;
}

bool AppAutomationHost::releaseAxis(const std::string& name, std::string&) {
  session_.input().releaseAxis(name);
  return true;
}

bool AppAutomationHost::gamepad(engine::GamepadAxis axis, float value, std::string&) {
  session_.events().inject({.type = engine::InputEvent::Type::GamepadAxis, .pad = axis, .value = value});
  return true;
}

bool AppAutomationHost::read(const std::string& source, engine::ScriptValue& out, std::string& error) {
  if (source.starts_with(kAxisPrefix)) {
    out = engine::ScriptValue::ofNumber(InputController::AxisInput(world(), source.substr(kAxisPrefix.size())));
    return true;
  }
  std::string kind, key;
  if (splitStoredKey(source, kind, key)) {
    engine::Settings& s = session_.settings();
    if (!s.hasKey(key)) {
      error = "no stored key '" + key + "'";
      return false;
    }
    if (kind == "int") out = engine::ScriptValue::ofNumber(s.getInt(key));
    else if (kind == "float") out = engine::ScriptValue::ofNumber(s.getFloat(key));
    else out = engine::ScriptValue::ofString(s.getString(key));
    return true;
  }
  std::string object, field;
  if (!splitFieldPath(source, object, field)) {
    error = "'" + source + "' is neither a stored key (int:KEY) nor a field (Object/Path:Component.field)";
    return false;
  }
  engine::FieldAccess access(world(), session_.assets().components());
  engine::Json value;
  if (auto e = access.read(object, field, value)) {
    error = e->text();
    return false;
  }
  out = fromJson(value);
  return true;
}

bool AppAutomationHost::write(const std::string& target, const engine::ScriptValue& value, std::string& error) {
  std::string kind, key;
  if (splitStoredKey(target, kind, key)) {
    engine::Settings& s = session_.settings();
    if (kind == "string") {
      s.setString(key, value.describe());
      return true;
    }
    if (value.kind != engine::ScriptValue::Kind::Number) {
      error = "'" + target + "' takes a number, got '" + value.describe() + "'";
      return false;
    }
    if (kind == "int") s.setInt(key, static_cast<std::int32_t>(value.number));
    else s.setFloat(key, static_cast<float>(value.number));
    return true;
  }
  std::string object, field;
  if (!splitFieldPath(target, object, field)) {
    error = "'" + target + "' is neither a stored key (int:KEY) nor a field (Object/Path:Component.field)";
    return false;
  }
  engine::FieldAccess access(world(), session_.assets().components());
  if (auto e = access.writeText(object, field, value.describe())) {
    error = e->text();
    return false;
  }
  return true;
}

bool AppAutomationHost::deleteKey(const std::string& key, std::string&) {
  session_.settings().deleteKey(key);
  return true;
}

bool AppAutomationHost::screenshot(const std::string& file, std::string& error) {
  return session_.screenshot(file, error);
}

bool AppAutomationHost::screen(int width, int height, std::string&) {
  // A window keeps the size its user gave it; the script's size matters for headless replays.
  if (engine::HeadlessPlatform* headless = session_.headlessPlatform()) headless->resize(width, height);
  return true;
}

}  // namespace furrow
