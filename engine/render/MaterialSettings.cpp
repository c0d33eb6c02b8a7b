/*
 * Translates between the names and values written in scene files and the Material instances that
 * get drawn. Two name tables drive the lookups in both directions, and make() reads them to build
 * a material, replacing an unknown name with a usable default and describing the problem instead
 * of failing.
 */
#include "engine/render/MaterialSettings.h"

#include "engine/reflect/Fields.h"
#include "engine/render/BitEqual.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

// A new shader needs a row here and a larger array size; without the row make() rejects its name
// and shaderName() calls it "lit".
constexpr std::array<std::pair<std::string_view, Material::Shader>, 5> kShaders{{
    {"lit", Material::Shader::Lit},
    {"unlit", Material::Shader::Unlit},
    {"sky", Material::Shader::Sky},
    {"particle", Material::Shader::Particle},
    {"blend", Material::Shader::Blend},
}};

// The empty name is a real entry, so settings that leave their patterns blank resolve to None
// without being reported.
constexpr std::array<std::pair<std::string_view, Material::Detail>, 5> kDetails{{
    {"", Material::Detail::None},
    {"grass", Material::Detail::Grass},
    {"dirt", Material::Detail::Dirt},
    {"furrows", Material::Detail::Furrows},
    {"rows", Material::Detail::Rows},
}};

}  // namespace

MaterialSettings MaterialSettings::of(const Color& colour, std::string shader) {
  MaterialSettings s;
  s.colour = colour;
  s.shader = std::move(shader);
  return s;
}

std::optional<Material::Shader> MaterialSettings::shaderFromName(std::string_view name) {
  for (const auto& [n, shader] : kShaders) {
    if (n == name) return shader;
  }
  return std::nullopt;
}

std::string_view MaterialSettings::shaderName(Material::Shader shader) {
  for (const auto& [n, s] : kShaders) {
    if (s == shader) return n;
  }
  return "lit";
}

std::optional<Material::Detail> MaterialSettings::detailFromName(std::string_view name) {
  for (const auto& [n, detail] : kDetails) {
    if (n == name) return detail;
  }
  return std::nullopt;
}

// Texture, texture scale and offset, and name keep Material's defaults, as the settings hold none
// of them.
std::shared_ptr<Material> MaterialSettings::make(std::string& problem) const {
  problem.clear();
  auto m = std::make_shared<Material>();
  if (auto s = shaderFromName(shader)) {
    m->shader = *s;
  } else {
    problem = fmt::format("unknown shader '{}' (known: lit, unlit, sky, particle, blend); drawn lit", shader);
  }
  m->colour = toVec4(colour);
  for (std::size_t i = 0; i < layers.size(); ++i) m->layers[i] = toVec4(layers[i]);
  m->transparent = transparent;
  m->doubleSided = doubleSided;
  auto pattern = [&](const std::string& name) {
    if (std::optional<Material::Detail> d = detailFromName(name)) return *d;
    // Only the first problem is kept: a bad shader name hides bad pattern names, and `detail`
    // comes before the layers.
    if (problem.empty()) problem = fmt::format("unknown detail '{}' (known: grass, dirt, furrows, rows); left out", name);
    return Material::Detail::None;
  };
  m->detail = pattern(detail);
  for (std::size_t i = 0; i < layerDetails.size(); ++i) m->layerDetails[i] = pattern(layerDetails[i]);
  m->detailSize = detailSize;
  return m;
}

// Unlike ==, comparing by bits finds a NaN equal to an identical NaN, so such settings do not look
// changed on each comparison; 0 and -0 count as different.
bool MaterialSettings::sameAs(const MaterialSettings& o) const {
  return shader == o.shader && bitEqual(colour, o.colour) &&
         std::equal(layers.begin(), layers.end(), o.layers.begin(), [](const Color& a, const Color& b) { return bitEqual(a, b); }) &&
         transparent == o.transparent && doubleSided == o.doubleSided && detail == o.detail &&
         layerDetails == o.layerDetails && bitEqual(detailSize, o.detailSize);
}

// These strings are the keys in scene files, so renaming one stops it matching existing content.
void MaterialSettings::describe(Fields& f) {
  f("shader", shader);
  f("colour", colour);
  f("layers", layers);
  f("transparent", transparent);
  f("doubleSided", doubleSided);
  f("detail", detail);
  f("layerDetails", layerDetails);
  f("detailSize", detailSize);
}

}  // namespace engine
