// Writes the UI's pictures into an asset folder's textures/: `make_icons assets`. The committed
// pictures are this program's output; a test makes them again and compares.

#include "tools/icons/IconSet.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons ASSET_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures";
  for (const icons::Icon& icon : icons::iconSet()) {
    const std::filesystem::path file = folder / (icon.name + ".png");
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!icons::paint(icon.width, icon.height, icon.layers).savePng(file.string(), &error)) {
      std::fprintf(stderr, "make_icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
