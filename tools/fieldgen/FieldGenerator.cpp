/*
 * Turns a farm's parameters into the text of three JSON files without writing any of them.
 * readParams checks the input, the small builders each return one object's JSON, farm joins them
 * per field, and pretty lays the result out. Objects refer to each other by paths and names
 * spelled out here as strings, so a name changed in one builder must change in the others that use
 * it. Field order matters too: a field's place in the list is the index its tiles carry.
 */
#include "tools/fieldgen/FieldGenerator.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/physics/Layers.h"
#include "engine/reflect/Json.h"
#include "engine/render/MeshShape.h"
#include "game/fields/FieldsData.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace fieldgen {
namespace {

using engine::Json;

// Lines up to this long stay on one line; longer objects and arrays open up, so a diff of a
// regenerated file shows what changed. An element of a list (a tile, a colour) stays whole on its
// line up to kElementWidth, and short elements share lines.
constexpr std::size_t kLineWidth = 110;
constexpr std::size_t kElementWidth = 270;

std::string number(const Json& j) {
  // Whole numbers read better without ".0", and read back the same.
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (d == static_cast<double>(static_cast<long long>(d)) && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  }
  // Strings, booleans, null and fractions such as 0.5 keep the JSON library's own text.
  return j.dump();
}

// Writes a value on one line whatever its length; pretty measures this text to decide whether to
// open the value up. Keys go through Json so that they are quoted and escaped.
std::string compact(const Json& j) {
  if (j.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& item : j.items()) {
      out += (first ? "" : ", ") + Json(item.key()).dump() + ": " + compact(item.value());
      first = false;
    }
    return out + "}";
  }
  if (j.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + compact(j[i]);
    return out + "]";
  }
  return number(j);
}

// The first line comes back without indentation, since the caller has already placed it after a
// key or a pad; indent applies to the lines below it. The width holds for this value alone:
// members of an object fall back to kLineWidth, and elements of an array get kElementWidth. The
// key before a value is not counted, so a line may run a little over.
std::string pretty(const Json& j, int indent, std::size_t width = kLineWidth) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  std::string flat = compact(j);
  if ((!j.is_object() && !j.is_array()) || flat.size() + pad.size() <= width || j.empty()) return flat;
  const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
  std::string out = j.is_object() ? "{\n" : "[\n";
  if (j.is_object()) {
    std::size_t i = 0;
    for (const auto& item : j.items()) {
      out += inner + Json(item.key()).dump() + ": " + pretty(item.value(), indent + 2) + (++i < j.size() ? ",\n" : "\n");
    }
    return out + pad + "}";
  }
  // Elements gather here until the next one no longer fits, and then the line is written out.
  std::string line;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string element = pretty(j[i], indent + 2, kElementWidth) + (i + 1 < j.size() ? "," : "");
    // An element that opened up over several lines never joins a line. With a pad of 4, 50
    // characters gathered and an element of 55, the sum with the space is 110 and it still fits;
    // one more character starts a new line.
    const bool shares = element.find('\n') == std::string::npos && inner.size() + line.size() + 1 + element.size() <= kLineWidth;
    if (!line.empty() && shares) {
      line += " " + element;
      continue;
    }
    if (!line.empty()) out += inner + line + "\n";
    line = element;
  }
  // The last gathered line is still unwritten here, and it holds something because empty arrays
  // returned above.
  return out + inner + line + "\n" + pad + "]";
}

// The painted ground lies this far above the farm's ground, and the tiles stand on it, so a crop
// starts at the surface it grows out of.
constexpr float kGroundHeight = 0.02f;

// Goes through the engine's reflection, so a value is written by the type's own description; T
// must be a type that typeOf knows.
template <class T>
Json json(const T& value) {
  return engine::writeJson(&value, engine::typeOf<T>());
}

Json component(const char* type, Json fields) { return Json{{"type", type}, {"fields", std::move(fields)}}; }

// What all tiles have in common; the values that differ from tile to tile are given as overrides
// in tiles. The trigger is 1 high and centred at 0.5, so it stands on the tile's origin instead of
// reaching below it.
Json tileTemplate(const FarmParams& p) {
  Json tile;
  tile["name"] = "Tile";
  tile["tag"] = "FieldPatch";
  tile["layer"] = engine::Layers::kIgnoreRaycast;
  tile["components"] = Json::array({
      component("BoxCollider", {{"isTrigger", true},
                                {"center", json(glm::vec3(0, 0.5f, 0))},
                                {"size", json(glm::vec3(p.tileSize, 1, p.tileSize))}}),
      component("MainTile", {{"PlantsType", json(p.crops)}, {"thrashObjects", json(p.stubble)}, {"GrowthTim", json(p.growthTime)}}),
  });
  return tile;
}

/// The position of a tile's centre in its field, row-major from the field's -x, -z corner.
glm::vec3 tilePosition(const FarmParams& p, const FieldParams& f, int row, int column) {
  // Half the field is taken off so that positions are relative to its centre: 12 columns of 2 m
  // span 24, which puts column 0 at 1 - 12 = -11 and column 11 at 23 - 12 = 11.
  const float w = static_cast<float>(f.columns) * p.tileSize, d = static_cast<float>(f.rows) * p.tileSize;
  return {(static_cast<float>(column) + 0.5f) * p.tileSize - w / 2, kGroundHeight,
          (static_cast<float>(row) + 0.5f) * p.tileSize - d / 2};
}

Json transform(const glm::vec3& position) { return Json{{"position", json(position)}}; }

// Returns the container with a child per tile and also appends each tile's path to allTiles, in
// the same row-major order. index is the field's place in the farm's list.
Json tiles(const FarmParams& p, const FieldParams& f, int index, Json& allTiles) {
  const std::string container = f.name + "Tiles";
  Json children = Json::array();
  for (int r = 0; r < f.rows; ++r) {
    for (int c = 0; c < f.columns; ++c) {
      const std::string name = fmt::format("Tile_{}_{}", r, c);
      // The path runs from the farm's root object by name, so it has to match the container and
      // tile names given below.
      allTiles.push_back(p.name + "/" + container + "/" + name);
      Json fields{{"Tile_ID", fmt::format("{}_{}_{}", f.name, r, c)},
                  {"PlantIndex", f.PlantIndex},
                  {"ParentID", index},
                  {"Manager", p.name + ":FieldsManager"}};
      children.push_back({{"template", kTileTemplate},
                          {"overrides", {{"name", name},
                                         {"transform", transform(tilePosition(p, f, r, c))},
                                         {"components", {{"MainTile", std::move(fields)}}}}}});
    }
  }
  return {{"name", container}, {"transform", transform(f.position)}, {"children", std::move(children)}};
}

Json ground(const FarmParams& p, const FieldParams& f) {
  const float w = static_cast<float>(f.columns) * p.tileSize, d = static_cast<float>(f.rows) * p.tileSize;
  // Adding 0.5 before the cast rounds to the nearest count: 24 m at a spacing of 1 gives 24, and 5
  // m at a spacing of 2 gives 3.
  engine::MeshShape shape = engine::MeshShape::plane(w, d, static_cast<int>(w / p.groundSpacing + 0.5f),
                                                     static_cast<int>(d / p.groundSpacing + 0.5f));
  std::string problem;
  const std::optional<engine::Mesh> mesh = shape.build(problem);
  // The count comes from the built mesh, so the colours keep matching the vertices when the size
  // or spacing changes. If no mesh could be built the list is empty.
  const std::vector<engine::Color> bare(mesh ? mesh->vertexCount() : 0, engine::Color{0, 0, 0, 0});
  Json renderer = json(shape);
  renderer["materials"] = Json::array({json(p.groundMaterial)});
  // Nothing lies under the ground, so its shadow would only cost the shadow pass.
  renderer["castShadows"] = false;
  // The collider's top is the mesh, so painter rays hit where the vertices are.
  const float thickness = 0.04f;
  // The surface sits 0.02 above the field's position and the box is centred 0.02 below the
  // surface, so the box spans -0.02 to 0.02 around the ground and its top is level with the mesh.
  Json surface{{"name", "Fields"},
               {"transform", transform(glm::vec3(0, kGroundHeight, 0))},
               {"components", Json::array({
                                  component("MeshRenderer", std::move(renderer)),
                                  component("BoxCollider", {{"center", json(glm::vec3(0, -thickness / 2, 0))},
                                                            {"size", json(glm::vec3(w, thickness, d))}}),
                                  component("kr_Surface", {{"Tile_ID", f.name + "Ground"}, {"colors", json(bare)}}),
                              })}};
  return {{"name", f.name + "Ground"}, {"transform", transform(f.position)}, {"children", Json::array({surface})}};
}

Json fieldTag(const FarmParams& p, const FieldParams& f, Json allTiles) {
  // For 12 columns of 2 m, w is 24 and the scale 2.4, which stretches the 10 wide trigger back to
  // 24. The height is not scaled: centred at 1 and 2 high, it reaches from 0 to 2.
  const float w = static_cast<float>(f.columns) * p.tileSize, d = static_cast<float>(f.rows) * p.tileSize;
  // Unit scale is a 10 x 10 field, so the trigger is 10 across and the object's scale the size / 10.
  return {{"name", f.name},
          {"tag", "FieldTag"},
          {"layer", engine::Layers::kIgnoreRaycast},
          {"transform", {{"position", json(f.position)}, {"scale", json(glm::vec3(w / 10, 1, d / 10))}}},
          {"components", Json::array({
                             component("BoxCollider", {{"isTrigger", true},
                                                       {"center", json(glm::vec3(0, 1, 0))},
                                                       {"size", json(glm::vec3(10, 2, 10))}}),
                             component("CreateField", {{"mainTile", kTileTemplate},
                                                       {"allTiles", std::move(allTiles)},
                                                       {"row", f.rows},
                                                       {"column", f.columns}}),
                         })}};
}

// ActiveFields and ActiveFieldsPlanes get one entry per field in the same order, so index i means
// the same field in both and in its tiles' ParentID.
Json farm(const FarmParams& p) {
  Json fields = Json::array(), planes = Json::array(), children = Json::array();
  for (std::size_t i = 0; i < p.fields.size(); ++i) {
    const FieldParams& f = p.fields[i];
    Json allTiles = Json::array();
    // This has to run before fieldTag, which takes over the list of paths filled here, although
    // the tag object comes first among the children.
    Json tileObjects = tiles(p, f, static_cast<int>(i), allTiles);
    children.push_back(fieldTag(p, f, std::move(allTiles)));
    children.push_back(std::move(tileObjects));
    children.push_back(ground(p, f));
    fields.push_back(p.name + "/" + f.name);
    planes.push_back(p.name + "/" + f.name + "Ground");
  }
  return {{"name", p.name},
          {"components", Json::array({component("FieldsManager", {{"ActiveFields", fields}, {"ActiveFieldsPlanes", planes}})})},
          {"children", std::move(children)}};
}

FieldsData fieldsData(const FarmParams& p) {
  FieldsData data;
  // Every field starts active, so the indices run from 0 to the number of fields less one.
  for (std::size_t i = 0; i < p.fields.size(); ++i) data.ActiveFieldIndex.push_back(static_cast<int>(i));
  data.isFirstField = !p.fields.empty();
  data.farmingMaterils = {p.groundMaterial};
  data.Plants = p.crops;
  return data;
}

}  // namespace

// These strings are the keys of the parameter file. readParams rejects unknown keys, so renaming
// one here makes existing files fail to load.
void FieldParams::describe(engine::Fields& f) {
  f("name", name);
  f("position", position);
  f("columns", columns);
  f("rows", rows);
  f("PlantIndex", PlantIndex);
}

void FarmParams::describe(engine::Fields& f) {
  f("root", root);
  f("name", name);
  f("tileSize", tileSize);
  f("groundSpacing", groundSpacing);
  f("growthTime", growthTime);
  f("crops", crops);
  f("stubble", stubble);
  f("groundMaterial", groundMaterial);
  f("fields", fields);
}

std::optional<engine::FieldError> readParams(const std::filesystem::path& file, FarmParams& out) {
  Json j;
  if (auto error = engine::AssetLibrary::readFile(file, j)) return error;
  // Everything is read into a local first, so out keeps its old value when any check fails.
  FarmParams params;
  if (auto error = engine::fromJson(j, params, {.rejectUnknown = true})) return error;
  // Both are divisors or lengths further on, and the negated form turns away NaN as well as zero
  // and negative values.
  if (!(params.tileSize > 0) || !(params.groundSpacing > 0)) return engine::FieldError{"", "tileSize and groundSpacing must be above 0"};
  for (const FieldParams& f : params.fields) {
    if (f.columns < 1 || f.rows < 1) return engine::FieldError{"fields", f.name + " needs at least one row and one column"};
  }
  out = std::move(params);
  return std::nullopt;
}

// The texts stay in memory, so a caller can write them or compare them with files on disk. Being a
// map, the result lists its paths in sorted order.
std::map<std::string, std::string> generate(const FarmParams& params) {
  std::map<std::string, std::string> files;
  files[std::string("templates/") + kTileTemplate + ".json"] = pretty(tileTemplate(params), 0) + "\n";
  files["templates/" + params.root + ".json"] = pretty(farm(params), 0) + "\n";
  files["fields/FieldsData.json"] = pretty(json(fieldsData(params)), 0) + "\n";
  return files;
}

}  // namespace fieldgen
