// fieldgen ASSET_DIR: regenerates the farm's fields from ASSET_DIR/fields/FarmFields.params.json
// and writes the generated files into ASSET_DIR (see FieldGenerator.h).

#include "tools/fieldgen/FieldGenerator.h"

#include <fmt/format.h>

#include <fstream>

// Exits with 2 for wrong usage and 1 when reading or writing fails. Parameters are checked before
// any file is touched, but a failed write stops the loop with the earlier files already replaced.
int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: fieldgen ASSET_DIR\n");
    return 2;
  }
  const std::filesystem::path assets = argv[1];
  fieldgen::FarmParams params;
  if (auto error = fieldgen::readParams(assets / fieldgen::kParamsFile, params)) {
    fmt::print(stderr, "fieldgen: {}: {}\n", (assets / fieldgen::kParamsFile).string(), error->text());
    return 1;
  }
  for (const auto& [path, text] : fieldgen::generate(params)) {
    const std::filesystem::path file = assets / path;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as they are, so the bytes match on every platform.
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
      fmt::print(stderr, "fieldgen: cannot write {}\n", file.string());
      return 1;
    }
    fmt::print("fieldgen: wrote {}\n", file.string());
  }
  return 0;
}
