#pragma once
// The asset folder and what is read from it: scene files (scenes/NAME.json), templates
// (templates/NAME.json), pictures (textures/NAME.png) and the component registry that makes
// their components. It joins the
// World as a subsystem, so code that holds only the world (scene builders, spawnTemplate) finds
// it with world.subsystem<AssetLibrary>(). It must outlive the world it is added to.

#include "engine/core/Subsystem.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/Json.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

class AssetLibrary : public Subsystem {
 public:
  explicit AssetLibrary(std::filesystem::path dir = defaultDir());

  /// $FURROW_ASSET_DIR when set, else the folder the build was configured with.
  static std::filesystem::path defaultDir();

  const std::filesystem::path& dir() const { return dir_; }
  ComponentRegistry& components() { return components_; }
  const ComponentRegistry& components() const { return components_; }

  std::filesystem::path scenePath(std::string_view name) const;
  std::filesystem::path templatePath(std::string_view name) const;
  /// The names of every scenes/*.json, sorted.
  std::vector<std::string> sceneNames() const;
  bool hasTemplate(std::string_view name) const;
  /// Why an asset path is unusable (outside the folder, missing), or nothing when it is fine.
  std::optional<std::string> checkAsset(std::string_view path) const;

  /// The parsed template file, read on first use and kept. Null, with `error` set, when the
  /// template is missing or does not parse (then it is tried again next time).
  std::shared_ptr<const Json> templateJson(std::string_view name, FieldError& error);
  /// The picture at an asset path ("textures/Snow.png"), read on first use and kept, so every
  /// user shares one texture. Null, with a warning the first time, for a path that leaves the
  /// folder or a file that is missing or not a picture.
  std::shared_ptr<Texture> textureAt(std::string_view path);
  /// The picture named NAME: textures/NAME.png, as UI pictures name theirs.
  std::shared_ptr<Texture> texture(std::string_view name);

  /// Drops the kept templates, so edited files are read again.
  void forgetTemplates() { templates_.clear(); }

  /// Reads and parses a JSON file; the error says what went wrong (missing, unreadable, syntax).
  [[nodiscard]] static std::optional<FieldError> readFile(const std::filesystem::path& file, Json& out);

 private:
  std::filesystem::path dir_;
  ComponentRegistry components_;
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> templates_;
  // Null for a name already found missing or broken, so it is neither read nor reported again.
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
