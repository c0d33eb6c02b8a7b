#pragma once
// Machines on field tiles, built in code over the fields fixture: each tile gets the trigger a
// machine meets (tagged "FieldPatch"), a tractor carries the hook and mount the hitches look
// for, and a stand-in vehicle gives the harvester a speed the test sets. Frames are a quarter
// second long (see GameplayFixture.h); nothing here needs contacts, so machines are handed the
// tile's collider as their trigger relays would hand it.

#include "game/fields/FieldsFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/machines/AttachmentPoint.h"
#include "game/machines/MachinesComponents.h"
#include "game/machines/TractorController.h"
#include "game/input/FakeVehicle.h"

#include <initializer_list>
#include <string>

namespace machinestest {

using gametest::FakeVehicle;

class MachinesTest : public fieldstest::FieldsTest {
 protected:
  MachinesTest() {
    registerMachinesComponents(library.components());
    // Markers to drive to, so a field completed by a test moves the level on without ending it;
    // the second level, whose preparation (a trailer load) needs nothing of the fields.
    begin({levelOf({}), levelOf({checkpoint({0, 0, 30}, true), checkpoint({0, 0, 60}, true), checkpoint({0, 0, 90}, true)})},
          2);
  }

  /// How many tiles of the field made last a fields manager's counter holds.
  int counted(const std::vector<int>& counter) const {
    const std::size_t field = manager->ActiveFields.size() - 1;
    return field < counter.size() ? counter[field] : 0;
  }

  /// The tile's trigger as a machine meets it.
  engine::Collider& patch(MainTile& tile) {
    engine::Object& o = tile.object();
    o.setTag("FieldPatch");
    if (auto* existing = o.getComponent<engine::BoxCollider>()) return *existing;
    auto& col = o.addComponent<engine::BoxCollider>();
    col.isTrigger = true;
    return col;
  }
  /// A collider named `name` on an object of its own ("Trailler" for a trailer's).
  engine::Collider& collider(const std::string& name, const std::string& tag = "Untagged") {
    engine::Object& o = world.createObject(name);
    o.setTag(tag);
    return o.addComponent<engine::BoxCollider>();
  }

  /// An animation controller on `o` with the given bool parameters.
  static engine::Animator& animator(engine::Object& o, std::initializer_list<const char*> bools) {
    auto& a = o.addComponent<engine::Animator>();
    for (const char* name : bools) a.parameters.push_back({name, engine::AnimParameter::Kind::Bool, 0});
    return a;
  }
  /// A looping work sound on a child of `o`.
  engine::AudioSource& sound(engine::Object& o, const char* clip) {
    engine::AudioSource::Settings s;
    s.clip = clip;
    s.loop = true;
    s.playOnEnable = false;
    return world.createObject("Sound", &o.transform()).addComponent<engine::AudioSource>(s);
  }
  engine::ParticleSystem& effect(engine::Object& o) {
    auto& e = world.createObject("Effect", &o.transform()).addComponent<engine::ParticleSystem>();
    e.preset = "spray";
    return e;
  }
  /// A hidden trail object under `o`.
  engine::Object& trail(engine::Object& o, const std::string& name = "Trail") {
    engine::Object& t = world.createObject(name, &o.transform());
    t.setActive(false);
    return t;
  }

  /// A tractor as the hitches find one: a TractorController and the mount's AttachmentPoint on
  /// the root, and a "Huk" hook below it with the towing point.
  engine::Collider& tractorHook() {
    engine::Object& root = world.createObject("Tractor");
    root.addComponent<FakeVehicle>();
    root.addComponent<TractorController>();
    engine::Object& mount = world.createObject("Mount", &root.transform());
    mount.transform().setLocalPosition({0, 1, -2});
    mount.transform().setLocalEulerAngles({0, 180, 0});
    root.addComponent<AttachmentPoint>().attamentPoint = &mount;
    engine::Object& huk = world.createObject("Huk", &root.transform());
    huk.setTag("Huk");
    huk.addComponent<AttachmentPoint>();
    auto& hook = huk.addComponent<engine::BoxCollider>();
    hook.isTrigger = true;
    return hook;
  }

  /// A tile made ripe, as a level's grown field has it.
  static void ripen(MainTile& tile) {
    tile.FullGrowed();
    tile.FullRipped();
  }
};

}  // namespace machinestest
