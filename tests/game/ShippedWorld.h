#pragma once
// A world that runs the scene files as shipped: every component registered, the asset folder, a
// settings store of type S (a memory store unless a test wants to watch the writes), physics,
// input, the UI and a silent audio device.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/persist/MemorySettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/persistence/Store.h"
#include "packages/skidmarks/SkidMarksComponents.h"
#include "packages/vehicle/VehicleComponents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

template <class S = engine::MemorySettings>
class ShippedWorld : public ::testing::Test {
 protected:
  ShippedWorld() {
    engine::registerEngineComponents(library.components());
    vehicle::registerVehicleComponents(library.components());
    skidmarks::registerSkidMarksComponents(library.components());
    registerGameComponents(library.components());
    world.addSubsystem(library);
    world.addSubsystem(store);
    world.addSubsystem(ui);
    world.addSubsystem(audio);
  }

  engine::Object& find(const std::string& path) {
    engine::Object* o = world.findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }

  engine::AssetLibrary library;
  S settings;
  Store store{settings};
  engine::World world;
  engine::PhysicsWorld physics{world};
  engine::Input input{world};
  engine::UiSystem ui{world};
  engine::AudioSystem audio{world, true};
};
