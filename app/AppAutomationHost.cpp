/*
 * Carries out automation commands on a running session and answers each with true, or with false
 * and a reason. Pointer, key and gamepad commands only queue an InputEvent with the session's
 * event pump, so their effect shows once a later frame has read its input, not when the call
 * returns. Reads and writes share one address form: text that names a stored key goes to the
 * settings, and other text is split into an object path and a field. The host keeps nothing but a
 * reference to the session, which must outlive it.
 */
#include "app/AppAutomationHost.h"

#include "app/Session.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/persist/Settings.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/reflect/FieldAccess.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/InputController.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace furrow {
namespace {

// "axis:Vertical": a driving axis as the vehicle reads it.
constexpr std::string_view kAxisPrefix = "axis:";

// "int:Key", "float:Key", "string:Key": which kind of stored key a script means.
bool splitStoredKey(const std::string& text, std::string& kind, std::string& key) {
  // The first colon ends the kind, so a key may itself contain colons: "int:a:b" gives kind "int"
  // and key "a:b".
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  kind = text.substr(0, colon);
  key = text.substr(colon + 1);
  // A slash marks an object path, not a key, so "int:Farm/Barn:Door.open" fails here and the
  // caller goes on to try it as a field. On false, kind and key may already be overwritten.
  return (kind == "int" || kind == "float" || kind == "string") && !key.empty() && key.find('/') == std::string::npos;
}

// "Object/Path:Component.field": the object path and the field path after the last colon that
// is followed by a component name.
bool splitFieldPath(const std::string& text, std::string& object, std::string& field) {
  // Searching from the end lets object names contain colons: "A:B/C:Door.open" splits into "A:B/C"
  // and "Door.open". A colon at either end would leave one half empty and is refused.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  object = text.substr(0, colon);
  field = text.substr(colon + 1);
  return true;
}

// Whether `number` converts to the stored kind exactly; anything else would be undefined.
bool fitsKind(const std::string& kind, double number) {
  if (kind == "int") {
    // NaN equals nothing, itself included, so the first test drops it; infinity passes that test
    // and fails the range. 2147483647 is accepted, 2147483648 and 1.5 are not.
    return number == std::trunc(number) && number >= std::numeric_limits<std::int32_t>::min() &&
           number <= std::numeric_limits<std::int32_t>::max();
  }
  // Only the range is checked, not precision: 1e39 is refused because a float ends near 3.4e38,
  // while 0.1 passes and is rounded by the later cast.
  return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
}

// Every number becomes a double, so whole numbers beyond 2^53 may round. Null, arrays and objects
// have no script kind of their own and come back as their JSON text.
engine::ScriptValue fromJson(const engine::Json& json) {
  if (json.is_boolean()) return engine::ScriptValue::ofBool(json.get<bool>());
  if (json.is_number()) return engine::ScriptValue::ofNumber(json.get<double>());
  if (json.is_string()) return engine::ScriptValue::ofString(json.get<std::string>());
  return engine::ScriptValue::ofString(engine::dumpJson(json));
}

}  // namespace

engine::World& AppAutomationHost::world() { return session_.world(); }

// Asks the UI directly instead of queuing an event, so a refusal can be reported to the script
// from this very call.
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
  // A path takes precedence over the coordinates: the object's position is looked up now, and the
  // event keeps that point even if the object moves before the next frame reads it.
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
  // Any phase other than Down or Drag becomes PointerUp, so a new PointerAction value would need
  // its own case here.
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

// Goes to the session's input state rather than the event queue; releaseAxis is its counterpart
// for the same name.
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
  // Must come before the other forms: "axis:Vertical" would otherwise split as object "axis" with
  // field "Vertical".
  if (source.starts_with(kAxisPrefix)) {
    out = engine::ScriptValue::ofNumber(InputController::AxisInput(world(), source.substr(kAxisPrefix.size())));
    return true;
  }
  std::string kind, key;
  if (splitStoredKey(source, kind, key)) {
    engine::Settings& s = session_.settings();
    // Tested first so that a script gets an error for a missing key instead of whatever the getter
    // returns for one.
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
  // The result is the error itself, so a true test means failure and `value` is used only after
  // this block.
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
    // A string key accepts a value of any kind, stored as its describe() text, so the number
    // checks below apply to int and float alone.
    if (kind == "string") {
      s.setString(key, value.describe());
      return true;
    }
    // This guards the casts below, because converting a double outside the target's range is
    // undefined in C++. A bool or string value is refused even if its text looks like a number.
    if (value.kind != engine::ScriptValue::Kind::Number || !fitsKind(kind, value.number)) {
      error = "'" + target + "' takes " + (kind == "int" ? "a 32-bit whole number" : "a finite float") + ", got '" +
              value.describe() + "'";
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
  // The value travels as text whatever its kind, which leaves the conversion to the field's type
  // to FieldAccess.
  if (auto e = access.writeText(object, field, value.describe())) {
    error = e->text();
    return false;
  }
  return true;
}

// Reports success without looking whether the key existed, so a script can use it to reach a known
// start.
bool AppAutomationHost::deleteKey(const std::string& key, std::string&) {
  session_.settings().deleteKey(key);
  return true;
}

bool AppAutomationHost::screenshot(const std::string& file, std::string& error) {
  return session_.screenshot(file, error);
}

bool AppAutomationHost::call(const std::string& object, const std::string& component, const std::string& operation,
                             const std::string& argument, std::string& error) {
  engine::Object* found = world().findPath(object);
  if (!found) {
    error = "no object at '" + object + "'";
    return false;
  }
  engine::Component* c = session_.assets().components().findOn(*found, component);
  // dynamic_cast of a null pointer gives null, so this one test covers both a missing component
  // and one without operations; `c` then tells the two messages apart.
  auto* target = dynamic_cast<ICallTarget*>(c);
  if (!target) {
    error = c ? "'" + component + "' on '" + object + "' offers no operations"
              : "no component '" + component + "' on '" + object + "'";
    return false;
  }
  // Asking for the operation first means that a false from Call below can be reported as a problem
  // with the argument.
  if (!target->HasCall(operation)) {
    error = "'" + component + "' on '" + object + "' has no operation '" + operation + "'";
    return false;
  }
  if (!target->Call(operation, CallArgs{argument, nullptr})) {
    error = "'" + component + "." + operation + "' does not take the argument '" + argument + "'";
    return false;
  }
  return true;
}

// The save problem is read only after close() has failed, since closing is what attempts the
// outstanding writes.
bool AppAutomationHost::finish(std::string& problem) {
  if (session_.close()) return true;
  problem = session_.settings().saveProblem();
  return false;
}

bool AppAutomationHost::screen(int width, int height, std::string&) {
  // A window keeps the size its user gave it; the script's size matters for headless replays.
  if (engine::HeadlessPlatform* headless = session_.headlessPlatform()) headless->resize(width, height);
  return true;
}

}  // namespace furrow
