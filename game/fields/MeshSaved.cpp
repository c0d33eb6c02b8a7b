/*
 * Reads a painted-mesh asset in three steps (library check, JSON parse, field mapping), and a
 * failure at one step logs the path and returns nothing.
 */
#include "game/fields/MeshSaved.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"

std::optional<MeshSaved> MeshSaved::Load(const engine::AssetLibrary& library, const engine::AssetRef& path) {
  if (auto problem = library.checkAsset(path.path)) {
    engine::logError("mesh data '{}': {}", path.path, *problem);
    return std::nullopt;
  }
  engine::Json json;
  MeshSaved saved;
  std::optional<engine::FieldError> error = engine::AssetLibrary::readFile(library.dir() / path.path, json);
  // Mapping runs only on a parsed file, so `error` keeps the first failure.
  if (!error) error = engine::fromJson(json, saved);
  if (error) {
    engine::logError("mesh data '{}' cannot be read: {}", path.path, error->text());
    return std::nullopt;
  }
  return saved;
}
