/*
 * Copies the crop name of the driven vehicle's seeder into a text each frame, keeping the seeder
 * between frames to avoid repeated searches.
 */
#include "game/machines/SeedLabel.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/machines/kr_Seeder.h"

void SeedLabel::onUpdate() {
  engine::Object* driven = GameManager::DrivenVehicle();
  engine::Text* text = getComponent<engine::Text>();
  if (!driven || !text) return;
  engine::Object& vehicle = *driven;
  kr_Seeder* seeder = seeder_.get();
  // A cached seeder that is no longer below the driven vehicle is replaced, for instance after the
  // player changes vehicles.
  if (!seeder || !seeder->transform().isChildOf(vehicle.transform())) {
    seeder = vehicle.getComponentInChildren<kr_Seeder>();
    seeder_.reset(seeder);
  }
  if (!seeder) return;
  if (const std::string_view crop = PlantName(seeder->SeedingProducts); text->text != crop) text->text = crop;
}
