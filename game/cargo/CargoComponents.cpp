/*
 * Ties six cargo classes to the type names that scene files use. The names match the class names
 * letter for letter, odd spellings included, so renaming a string here would break the scenes that
 * use it.
 */
#include "game/cargo/CargoComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/cargo/CollisionDetector.h"
#include "game/cargo/MatTrigger.h"
#include "game/cargo/StroageHopper.h"
#include "game/cargo/TriggerDetector.h"
#include "game/cargo/Trolly.h"
#include "game/cargo/kr_Kipper.h"

void registerCargoComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<kr_Kipper>("kr_Kipper");
  registry.registerComponent<Trolly>("Trolly");
  registry.registerComponent<MatTrigger>("MatTrigger");
  registry.registerComponent<StroageHopper>("StroageHopper");
  registry.registerComponent<TriggerDetector>("TriggerDetector");
  registry.registerComponent<CollisionDetector>("CollisionDetector");
}
