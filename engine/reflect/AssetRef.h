#pragma once
// A reference to an asset file by its path inside the asset folder ("sounds/horn.json"). Files
// write it as that path, or null when empty; loading a scene checks that the file exists.

#include <string>

namespace engine {

struct AssetRef {
  std::string path;

  bool empty() const { return path.empty(); }
  friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

}  // namespace engine
