/*
 * Places the chosen vehicle's model under the parent and colours it. onStart reads the model index
 * and colour code, using 0 for both when there is no store, spawns the template of that name and
 * passes the copy to paint, which sets one material's colour and logs the code.
 */
#include "game/store/PlayerSelect.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "game/store/VehicleColors.h"

#include <array>

namespace {

// The one model whose paint is its second material.
constexpr int kSecondMaterialModel = 2;

}  // namespace

void PlayerSelect::onStart() {
  const engine::Settings* s = Store::of(world());
  // Replaces whatever index the scene set; a missing key also reads 0, which selects the first
  // entry.
  CatagoryIndex = s ? StoredKeys::PlayCar().get(*s) : 0;
  if (CatagoryIndex < 0 || static_cast<std::size_t>(CatagoryIndex) >= Tractorfbx.size()) return;
  if (!parent) {
    engine::logError("{}: PlayerSelect has no parent to place the vehicle under", object().path());
    return;
  }
  engine::Object* copy =
      engine::spawnTemplate(world(), Tractorfbx[static_cast<std::size_t>(CatagoryIndex)].name, &parent->transform());
  if (!copy) return;
  model_.reset(copy);
  paint(*copy, s ? StoredKeys::ColorStore().get(*s) : 0);
}

void PlayerSelect::paint(engine::Object& copy, int code) {
  // The painted mesh must be the template's first child; without a renderer there the model keeps
  // its own colours.
  engine::Transform* body = copy.transform().child(0);
  auto* renderer = body ? body->object().getComponent<engine::MeshRenderer>() : nullptr;
  const std::size_t slot = CatagoryIndex == kSecondMaterialModel ? 1 : 0;
  const std::optional<engine::Color> colour = VehicleColors::Of(code);
  // The slot check matters for model 2: with a single material, slot 1 fails 1 < 1 and nothing is
  // painted.
  if (renderer && colour && slot < renderer->materials().size()) {
    renderer->materials()[slot]->colour = engine::toVec4(*colour);
  }
  if (CatagoryIndex == kSecondMaterialModel) return;
  engine::logInfo("{}", code);
  static constexpr std::array<const char*, VehicleColors::kCount> kNames{nullptr, "红色的拖拉机", "蓝色的拖拉机",
                                                                         "黄色的拖拉机", "绿色的拖拉机"};
  // The colour test has to come first, as it is all that bounds the index: this relies on
  // VehicleColors::Of giving no colour outside 0 to kCount - 1. Code 0 has no name and stops here.
  if (!colour || !kNames[static_cast<std::size_t>(code)]) return;
  if (code == 1 && body) {
    engine::logInfo("{} {}", kNames[1], body->object().name());
  } else {
    engine::logInfo("{}", kNames[static_cast<std::size_t>(code)]);
  }
}

void PlayerSelect::describe(engine::Fields& f) {
  f("Tractorfbx", Tractorfbx);
  f("CatagoryIndex", CatagoryIndex);
  f("parent", parent);
}
