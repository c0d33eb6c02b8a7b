/*
 * Enters seven world components in the registry, each pairing a class with a text name.
 */
#include "game/world/WorldComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/world/AnimalController.h"
#include "game/world/PingPongMovement.h"
#include "game/world/TrainMovement.h"
#include "game/world/WPManager.h"
#include "game/world/WPoint.h"
#include "game/world/kr_EnvirementManager.h"
#include "game/world/kr_VehichleAI.h"

// The names are separate from the class identifiers: renaming a class alone leaves its registered
// name, and whatever looks it up by that name, unchanged.
void registerWorldComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<WPManager>("WPManager");
  registry.registerComponent<WPoint>("WPoint");
  registry.registerComponent<TrainMovement>("TrainMovement");
  registry.registerComponent<AnimalController>("AnimalController");
  registry.registerComponent<PingPongMovement>("PingPongMovement");
  registry.registerComponent<kr_EnvirementManager>("kr_EnvirementManager");
  registry.registerComponent<kr_VehichleAI>("kr_VehichleAI");
}
