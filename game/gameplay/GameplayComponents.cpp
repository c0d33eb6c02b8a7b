/*
 * Binds component types to the names under which the registry knows them, one call per type; each
 * string equals its class name, and renaming one would leave scene files that use the old name
 * without a match.
 */
#include "game/gameplay/GameplayComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/gameplay/FinishPoint.h"
#include "game/gameplay/FuelGauge.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelSelection.h"
#include "game/gameplay/SceneButton.h"
#include "game/gameplay/TankGauge.h"
#include "game/gameplay/TutorialSystem.h"

void registerGameplayComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<GameManager>("GameManager");
  registry.registerComponent<FinishPoint>("FinishPoint");
  registry.registerComponent<SceneButton>("SceneButton");
  registry.registerComponent<LevelSelection>("LevelSelection");
  registry.registerComponent<TutorialSystem>("TutorialSystem");
  registry.registerComponent<FuelGauge>("FuelGauge");
  registry.registerComponent<TankGauge>("TankGauge");
}
