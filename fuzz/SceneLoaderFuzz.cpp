// Arbitrary scene text through the whole loader: objects, placement, components and their
// fields, template instances with overrides, references. Every input must end in a built (or
// empty) scene with reported problems, never a crash.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace {

// Its fields give the loader references to resolve, to objects and to components, alone and in a
// list, beside plain values, a template reference and a map.
class Probe : public engine::Component {
 public:
  float speed = 1;
  engine::Color tint;
  std::vector<glm::vec3> points;
  engine::Ref<engine::Object> target;
  engine::Ref<Probe> partner;
  std::vector<engine::Ref<engine::Object>> chain;
  engine::TemplateRef prefab;
  std::map<std::string, int> counts;

  void describe(engine::Fields& f) override {
    f("speed", speed);
    f("tint", tint);
    f("points", points);
    f("target", target);
    f("partner", partner);
    f("chain", chain);
    f("prefab", prefab);
    f("counts", counts);
  }
};

// Made once and shared by all inputs; it must outlive each World it is added to.
engine::AssetLibrary* library = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  // The process id keeps fuzzers running side by side out of each other's templates.
  const auto dir = std::filesystem::temp_directory_path() / ("furrow-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "templates");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // library is created. The template refers to its own child and its own component.
  std::ofstream(dir / "templates" / "Cart.json")
      << R"({"name": "Cart", "components": [{"type": "Probe", "fields": {"target": "Cart/Wheel", "partner": "Cart:Probe"}}],
            "children": [{"name": "Wheel", "components": [{"type": "Probe"}]}]})";
  // A template that contains itself, so an input that names it tests that expansion comes to an
  // end.
  std::ofstream(dir / "templates" / "Loop.json") << R"({"name": "Loop", "children": [{"template": "Loop"}]})";
  library = new engine::AssetLibrary(dir);
  // The name must match the type used in the templates above and in the scene texts.
  library->components().registerComponent<Probe>("Probe");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A new world for each input, so no objects are left over from the one before.
  engine::World world;
  world.addSubsystem(*library);
  engine::SceneLoader(world, *library).loadSceneText(text, "fuzz");
  // One frame takes the loaded objects through the frame stages, beyond merely building them.
  world.runFrames(1);
  return 0;
}
