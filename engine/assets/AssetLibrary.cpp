/*
 * Maps asset names to files under one folder, then reads and caches what they hold. A template
 * name or asset path first passes a textual check that it cannot climb out of the folder, then a
 * check that the file exists, and only then is the file opened. Templates and textures have
 * separate caches, tried before the disk; a failed template is left out of its cache, while a
 * failed texture is stored as null. Scene files go through readFile and are not cached.
 */
#include "engine/assets/AssetLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// Names and paths stay inside the asset folder: relative, no "..", no empty parts.
bool insideFolder(std::string_view path) {
  // Backslashes are refused because Windows treats them as separators, which the split on '/'
  // below would miss.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash yields one last, empty part: "a/" gives "a", then ""
  // at start 2, and is refused.
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace

AssetLibrary::AssetLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::filesystem::path AssetLibrary::defaultDir() {
  // A variable set to the empty string counts as unset.
  if (const char* env = std::getenv("FURROW_ASSET_DIR"); env && *env) return env;
  return FURROW_DEFAULT_ASSET_DIR;
}

std::filesystem::path AssetLibrary::scenePath(std::string_view name) const {
  return dir_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path AssetLibrary::templatePath(std::string_view name) const {
  return dir_ / "templates" / (std::string(name) + ".json");
}

std::vector<std::string> AssetLibrary::sceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // With `ec` given, a missing folder yields an end iterator instead of an exception, so the list
  // comes out empty.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "scenes", ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool AssetLibrary::hasTemplate(std::string_view name) const {
  std::error_code ec;
  return insideFolder(name) && std::filesystem::is_regular_file(templatePath(name), ec);
}

std::optional<std::string> AssetLibrary::checkAsset(std::string_view path) const {
  if (!insideFolder(path)) return "asset paths are relative to the asset folder and stay inside it: '" + std::string(path) + "'";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(dir_ / std::string(path), ec)) return "no asset file '" + std::string(path) + "'";
  return std::nullopt;
}

// The shared pointer lets a caller go on using a document after forgetTemplates has dropped the
// cache entry.
std::shared_ptr<const Json> AssetLibrary::templateJson(std::string_view name, FieldError& error) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  if (!insideFolder(name)) {
    error = {"", "'" + std::string(name) + "' is not a template name (a file name under templates/, without .json)"};
    return nullptr;
  }
  if (!hasTemplate(name)) {
    error = {"", "no template named '" + std::string(name) + "' (no file " + templatePath(name).string() + ")"};
    return nullptr;
  }
  auto json = std::make_shared<Json>();
  if (auto problem = readFile(templatePath(name), *json)) {
    error = *problem;
    return nullptr;
  }
  templates_.emplace(std::string(name), json);
  return json;
}

std::shared_ptr<Texture> AssetLibrary::textureAt(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  std::shared_ptr<Texture> made;
  if (std::optional<std::string> problem = checkAsset(path)) {
    logWarning("picture: {}", *problem);
  } else {
    std::string error;
    if (std::optional<Texture> loaded = Texture::loadPng((dir_ / std::string(path)).string(), &error)) {
      made = std::make_shared<Texture>(std::move(*loaded));
      made->name = std::string(path);
    } else {
      logWarning("picture '{}' cannot be read: {}", path, error);
    }
  }
  textures_.emplace(std::string(path), made);
  return made;
}

std::shared_ptr<Texture> AssetLibrary::texture(std::string_view name) {
  return textureAt("textures/" + std::string(name) + ".png");
}

std::optional<FieldError> AssetLibrary::readFile(const std::filesystem::path& file, Json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return FieldError{"", "cannot open the file"};
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it passes the check below and
  // reaches parseJson as an empty string.
  text << in.rdbuf();
  if (in.bad()) return FieldError{"", "cannot read the file"};
  return parseJson(text.str(), out);
}

}  // namespace engine
