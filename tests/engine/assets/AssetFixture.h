#pragma once
// A world with an AssetLibrary over a fresh temporary asset folder that a test fills with the
// scene and template files it needs, and a component that notes what it saw when created.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/reflect/AssetRef.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TemplateRef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace assettest {

class Lamp : public engine::Component {
 public:
  float brightness = 1;
  engine::Color tint;
  engine::Ref<engine::Object> target;
  engine::Ref<Lamp> partner;
  std::vector<engine::Ref<engine::Object>> chain;
  engine::TemplateRef spare;
  engine::AssetRef sound;

  // What onCreate saw: the fields must already hold the file's values.
  float brightnessAtCreate = -1;
  bool targetAtCreate = false;
  int enables = 0;

  void describe(engine::Fields& f) override {
    f("brightness", brightness);
    f("tint", tint);
    f("target", target);
    f("partner", partner);
    f("chain", chain);
    f("spare", spare);
    f("sound", sound);
  }
  void onCreate() override {
    brightnessAtCreate = brightness;
    targetAtCreate = static_cast<bool>(target);
  }
  void onEnable() override { ++enables; }
};

// Not registered: files cannot make it and copies leave it out.
class Unlisted : public engine::Component {};

class AssetTest : public testing::Test {
 protected:
  AssetTest()
      : dir_(std::filesystem::temp_directory_path() / ("furrow-assets-" + std::to_string(std::random_device{}()))),
        library(dir_) {
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
    engine::registerEngineComponents(library.components());
    library.components().registerComponent<Lamp>("Lamp");
    world.addSubsystem(library);
  }
  ~AssetTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  std::string path(const std::string& relative) const { return (dir_ / relative).string(); }

  engine::Object& at(const char* objectPath) {
    engine::Object* o = world.findPath(objectPath);
    if (!o) throw std::runtime_error(std::string("no object at ") + objectPath);
    return *o;
  }
  Lamp& lampAt(const char* objectPath, std::size_t index = 0) {
    auto lamps = at(objectPath).getComponents<Lamp>();
    if (index >= lamps.size()) throw std::runtime_error(std::string("no lamp at ") + objectPath);
    return *lamps[index];
  }
  static std::vector<std::string> childNames(const engine::Object& o) {
    std::vector<std::string> out;
    for (const engine::Transform* c : o.transform().children()) out.push_back(c->object().name());
    return out;
  }

  std::filesystem::path dir_;
  // Declared before the world: the world's objects may reach it until they are gone.
  engine::AssetLibrary library;
  engine::World world;
};

}  // namespace assettest
