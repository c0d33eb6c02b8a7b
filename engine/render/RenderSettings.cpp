/*
 * Builds the sky material on demand and picks the settings that count for a world. skyMaterial()
 * and setSkyMaterial() both go through refresh(), which makes a new gradient only when the sky
 * flag or a colour differs from the key in built_.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/BitEqual.h"
#include "engine/render/MaterialSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One column, rows from straight up (v = 0) to straight down (v = 1), as the sky shader maps
// the view direction's elevation.
std::shared_ptr<Texture> gradient(const Color& top, const Color& horizon) {
  constexpr int kRows = 64;
  auto t = std::make_shared<Texture>(1, kRows);
  t->name = "sky gradient";
  t->wrap = Texture::Wrap::Clamp;
  for (int y = 0; y < kRows; ++y) {
    // Samples the middle of each row: row 0 lies 1.4 degrees from straight up, and rows 32 to 63
    // lie below the horizon, where up is 0 and the horizon colour is used unmixed.
    float polar = 3.14159265f * (static_cast<float>(y) + 0.5f) / kRows;
    float up = std::max(std::cos(polar), 0.0f);
    // The square root keeps the horizon band narrow, as a real sky's haze is.
    t->setPixel(0, y, lerp(toVec4(horizon), toVec4(top), std::sqrt(up)));
  }
  t->apply();
  return t;
}

}  // namespace

void RenderSettings::refresh() {
  if (built_ && built_->sky == sky && bitEqual(built_->top, skyTop) && bitEqual(built_->horizon, skyHorizon)) return;
  built_ = SkyKey{sky, skyTop, skyHorizon};
  skyMaterial_ = nullptr;
  if (!sky) return;
  skyMaterial_ = std::make_shared<Material>();
  skyMaterial_->name = "sky";
  skyMaterial_->shader = Material::Shader::Sky;
  skyMaterial_->texture = gradient(skyTop, skyHorizon);
}

const std::shared_ptr<Material>& RenderSettings::skyMaterial() {
  refresh();
  return skyMaterial_;
}

void RenderSettings::setSkyMaterial(std::shared_ptr<Material> material) {
  // Brings the key up to date first; with a stale key, the next skyMaterial() would rebuild the
  // gradient over the material set here.
  refresh();
  skyMaterial_ = std::move(material);
}

RenderSettings* RenderSettings::find(const World& world) {
  for (RenderSettings* s : world.findAll<RenderSettings>()) {
    if (s->enabled()) return s;
  }
  return nullptr;
}

void RenderSettings::describe(Fields& f) {
  f("ambient", ambient);
  f("fog", fog);
  f("fogColour", fogColour);
  f("fogStart", fogStart);
  f("fogEnd", fogEnd);
  f("sky", sky);
  f("skyTop", skyTop);
  f("skyHorizon", skyHorizon);
  f("shadows", shadows);
  f("shadowDistance", shadowDistance);
}

}  // namespace engine
