/*
 * Binds each navigation component type to a text name; scene files refer to that text, so it has
 * to stay the same even if a class is renamed.
 */
#include "game/navigation/NavigationComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/navigation/Arrow.h"
#include "game/navigation/DirectionalArrow.h"
#include "game/navigation/MiniMap.h"
#include "game/navigation/MiniMapItem.h"

void registerNavigationComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<DirectionalArrow>("DirectionalArrow");
  registry.registerComponent<Arrow>("Arrow");
  registry.registerComponent<MiniMap>("MiniMap");
  registry.registerComponent<MiniMapItem>("MiniMapItem");
}
