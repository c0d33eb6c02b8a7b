#pragma once
// Builds scene objects from scene files and templates (the format is in assets/README.md).
//
// Building happens in two passes inside one World::Batch: first every object, its placement and
// its components are made, then the component fields are read, so a reference may name any
// object of the file, before or after it. Creation and enable hooks run once the whole tree
// exists. Every problem becomes a LoadError naming the file, the object path and the field; it
// is logged, kept in errors(), and the rest of the file still loads.

#include "engine/assets/LoadError.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

class AssetLibrary;
class Object;
class Transform;
class World;

class SceneLoader {
 public:
  SceneLoader(World& world, AssetLibrary& library) : world_(world), library_(library) {}

  /// Builds the objects of scenes/NAME.json as new roots. Returns the roots made.
  std::vector<Object*> loadScene(std::string_view name);
  std::vector<Object*> loadSceneFile(const std::filesystem::path& file);
  /// Scene text from elsewhere (tools, tests); `label` stands for the file name in errors.
  std::vector<Object*> loadSceneText(std::string_view text, std::string_view label);
  /// One instance of templates/NAME.json, under `parent` or as a root; null when it cannot be read.
  Object* loadTemplate(std::string_view name, Transform* parent = nullptr);

  /// Everything reported by this loader so far, in the order found.
  const std::vector<LoadError>& errors() const { return errors_; }

 private:
  World& world_;
  AssetLibrary& library_;
  std::vector<LoadError> errors_;
};

}  // namespace engine
