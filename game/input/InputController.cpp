/*
 * Keeps one value per axis name and moves it by routines started on press and release, or by
 * direct writes from the wheel and the devices. On-screen calls pass the deviceHolds test before
 * press or release starts Rise or Fall; onUpdate polls the devices through feed, which reaches the
 * same two without that test. All of them meet in Triggers, looked up by name at each use because
 * an entry can be replaced or erased between steps.
 */
#include "game/input/InputController.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/input/IButtonAxis.h"

InputController::Ramp InputController::rampOf(IButtonAxis& control) {
  // The ramp owns a copy of the name, so it needs nothing from the control once started.
  return {control.name(), control.axisValue(), control.sensitivity()};
}

InputController* InputController::existing(engine::World& world) {
  InputController* c = instance.get();
  // An instance that belongs to another world counts as none.
  return c && &c->world() == &world ? c : nullptr;
}

AxisValue* InputController::entry(std::string_view name) {
  auto it = Triggers.find(name);
  return it == Triggers.end() ? nullptr : &it->second;
}

void InputController::Register(IButtonAxis& control) {
  // Ramps still running for the old entry are left alone: they find the new one by name.
  Triggers.insert_or_assign(control.name(), AxisValue{});
}

void InputController::OnPointerDown(IButtonAxis& control) {
  if (!deviceHolds(control.name())) press(rampOf(control));
}

void InputController::OnPointerUp(IButtonAxis& control) {
  if (!deviceHolds(control.name())) release(rampOf(control));
}

engine::Routine InputController::LerpValue(IButtonAxis& control) { return Rise(rampOf(control)); }

engine::Routine InputController::AntiLerpValue(IButtonAxis& control) { return Fall(rampOf(control)); }

void InputController::press(const Ramp& ramp) {
  if (!entry(ramp.name)) return;
  const engine::RoutineHandle rise = startRoutine(Rise(ramp));
  // Rise has already run its first step by now, so the entry is looked up again before the handle
  // is stored.
  if (AxisValue* e = entry(ramp.name)) e->coStart = rise;
}

void InputController::release(const Ramp& ramp) {
  if (!entry(ramp.name)) return;
  const engine::RoutineHandle fall = startRoutine(Fall(ramp));
  if (AxisValue* e = entry(ramp.name)) e->coEnd = fall;
}

engine::Routine InputController::Rise(Ramp ramp) {
  if (AxisValue* e = entry(ramp.name); e && e->coEnd) stopRoutine(e->coEnd);
  for (;;) {
    AxisValue* e = entry(ramp.name);
    // Exact comparison is enough because moveTowards lands on the goal itself when the remaining
    // distance is within one step.
    if (!e || e->value == ramp.goal) co_return;
    // With goal 1, rate 2 and a 0.02 s step the value gains 0.04 a step, reaching 1 from 0 in 25
    // steps.
    e->value = engine::moveTowards(e->value, ramp.goal, ramp.rate * time().deltaTime());
    co_await engine::afterPhysicsStep();
  }
}

engine::Routine InputController::Fall(Ramp ramp) {
  if (AxisValue* e = entry(ramp.name); e && e->coStart) stopRoutine(e->coStart);
  for (;;) {
    AxisValue* e = entry(ramp.name);
    if (!e) co_return;
    if (e->value == 0) {
      e->value = 0;  // a -0 left by a ramp reads as a plain 0
      co_return;
    }
    e->value = engine::moveTowards(e->value, 0, ramp.rate * time().deltaTime());
    co_await engine::afterPhysicsStep();
  }
}

void InputController::SetValue(engine::World& world, std::string_view name, float value) {
  InputController* c = existing(world);
  if (!c || c->deviceHolds(name)) return;
  if (AxisValue* e = c->entry(name)) e->value = value;
}

float InputController::AxisInput(engine::World& world, std::string_view name) {
  InputController* c = existing(world);
  AxisValue* e = c ? c->entry(name) : nullptr;
  return e ? e->value : 0.f;
}

bool InputController::deviceHolds(std::string_view name) const {
  for (const DeviceHold& d : devices_) {
    if (name == d.name) return d.direct || d.keys != 0;
  }
  return false;
}

void InputController::takeOver(std::string_view name) {
  if (AxisValue* e = entry(name)) {
    stopRoutine(e->coStart);
    stopRoutine(e->coEnd);
  }
}

void InputController::feed(const engine::Input& input, DeviceHold& hold) {
  if (std::optional<float> direct = input.directValue(hold.name)) {
    if (!hold.direct) takeOver(hold.name);
    hold.direct = true;
    // Forgetting the keys here makes one still down when the device lets go count as a change, so
    // it starts a new press.
    hold.keys = 0;
    if (AxisValue* e = entry(hold.name)) e->value = *direct;
    return;
  }
  if (hold.direct) {
    hold.direct = false;
    if (AxisValue* e = entry(hold.name)) e->value = 0;
  }
  const float keys = input.keyDirection(hold.name);
  // Only a change acts; otherwise a held key would start another rise every frame.
  if (keys == hold.keys) return;
  hold.keys = keys;
  const Ramp ramp{hold.name, keys, kKeySensitivity};
  if (keys != 0) {
    // Rise stops only the running fall, so the opposite key's rise has to be stopped here or the
    // two would pull against each other. Going straight from -1 to 1 then takes 2 / 2 = 1 second.
    takeOver(hold.name);
    press(ramp);
  } else {
    release(ramp);
  }
}

void InputController::onUpdate() {
  if (const engine::Input* input = world().subsystem<engine::Input>()) {
    for (DeviceHold& d : devices_) feed(*input, d);
  }
}

void InputController::onDisable() {
  // A ramp that steps after this finds no entry and ends.
  Triggers.clear();
  // Keys still down when the controller comes back count as new presses then.
  for (DeviceHold& d : devices_) d = DeviceHold{d.name};
}
