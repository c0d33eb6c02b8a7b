#pragma once
// Generates the farm's fields from a parameter file, as template files under assets/:
//
//   templates/Fields/Tile.json        the tile every field is built from: a trigger tagged
//                                     "FieldPatch" on the "Ignore Raycast" layer with its MainTile
//   templates/<root>.json             the fields manager with every field: per field its "FieldTag"
//                                     object (trigger and CreateField, unrotated, world scale x 10 =
//                                     the field's size), its tiles, and its ground plane holding the
//                                     painted ground "Fields" (blend material, collider, kr_Surface
//                                     with one bare colour per vertex)
//   fields/FieldsData.json            the farm's FieldsData
//
// A scene places the whole farm with {"template": "<root>"} and names its manager
// "<root name>:FieldsManager". The parameters:
//
//   {"root": "Fields/FarmFields", "name": "FarmFields", "tileSize": 2, "groundSpacing": 1,
//    "growthTime": 30, "crops": [...], "stubble": [...], "groundMaterial": {...},
//    "fields": [{"name": "Field0", "position": {...}, "columns": 12, "rows": 12, "PlantIndex": 0}]}
//
// The same parameters always give the same bytes, so a test regenerates and compares.

#include "engine/reflect/FieldError.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TemplateRef.h"
#include "engine/render/MaterialSettings.h"

#include <glm/vec3.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fieldgen {

struct FieldParams {
  std::string name;
  /// The field's centre on the ground.
  glm::vec3 position{0};
  int columns = 1;
  int rows = 1;
  /// The crop the field's tiles start with (0 wheat, 1 rice, 2 corn).
  int PlantIndex = 0;

  void describe(engine::Fields& f);
};

struct FarmParams {
  /// The template the farm is written to, and the name of its root object.
  std::string root = "Fields/FarmFields";
  std::string name = "FarmFields";
  /// Tiles are square, this many metres a side.
  float tileSize = 2;
  /// Metres between neighbouring ground vertices.
  float groundSpacing = 1;
  /// The tiles' GrowthTim.
  float growthTime = 30;
  std::vector<engine::TemplateRef> crops;
  std::vector<engine::TemplateRef> stubble;
  engine::MaterialSettings groundMaterial;
  std::vector<FieldParams> fields;

  void describe(engine::Fields& f);
};

/// The parameter file's path inside the asset folder.
inline constexpr const char* kParamsFile = "fields/FarmFields.params.json";
/// The tile template every field uses.
inline constexpr const char* kTileTemplate = "Fields/Tile";

/// Reads the parameters; the error names what is wrong.
std::optional<engine::FieldError> readParams(const std::filesystem::path& file, FarmParams& out);
/// Every generated file: its path inside the asset folder and its text.
std::map<std::string, std::string> generate(const FarmParams& params);

}  // namespace fieldgen
