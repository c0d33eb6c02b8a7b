#include "game/fields/MainTile.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/fields/FieldsManager.h"

engine::Object* MainTile::spawnChild(const std::vector<engine::TemplateRef>& templates, const char* what) {
  if (PlantIndex < 0 || static_cast<std::size_t>(PlantIndex) >= templates.size() ||
      templates[static_cast<std::size_t>(PlantIndex)].empty()) {
    engine::logError("{}: no {} template for PlantIndex {}", object().path(), what, PlantIndex);
    return nullptr;
  }
  return engine::spawnTemplate(world(), templates[static_cast<std::size_t>(PlantIndex)].name, &transform());
}

void MainTile::Harvested() {
  if (engine::Object* stubble = spawnChild(thrashObjects, "stubble")) Temp.reset(stubble);
}

void MainTile::FullGrowed() {
  if (engine::Object* crop = spawnChild(PlantsType, "crop")) {
    Temp.reset(crop);
    glm::vec3 scale = crop->transform().localScale();
    scale.y += 6;
    crop->transform().setLocalScale(scale);
  }
  switch (PlantIndex) {
    case 0: ProductNames = ::ProductNames::Wheat; break;
    case 1: ProductNames = ::ProductNames::Rice; break;
    case 2: ProductNames = ::ProductNames::Corn; break;
    default: break;
  }
  isSeeded = false;
  isGrow = true;
}

void MainTile::FullRipped() {
  if (engine::Object* crop = Temp.get()) {
    for (engine::Transform* part : crop->transform().children()) {
      if (auto* renderer = part->object().getComponent<engine::MeshRenderer>()) {
        renderer->material().colour = {kYellow.r, kYellow.g, kYellow.b, kYellow.a};
      }
    }
  }
  isGrow = false;
  isRiped = true;
}

void MainTile::describe(engine::Fields& f) {
  f("Tile_ID", Tile_ID);
  f("PlantsType", PlantsType);
  f("thrashObjects", thrashObjects);
  f("PlantIndex", PlantIndex);
  f("ParentID", ParentID);
  f("isPlough", isPlough);
  f("isSeeded", isSeeded);
  f("isGrow", isGrow);
  f("isRiped", isRiped);
  f("isHarvested", isHarvested);
  f("isSpray", isSpray);
  f("GrowthTim", GrowthTim);
  f("Manager", Manager);
  f("ProductNames", ProductNames);
}
