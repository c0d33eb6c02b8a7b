/*
 * Passes one registry through the register function of each game folder in turn, so that a single
 * call makes the component types of all those folders available. The calls share nothing but the
 * registry. A component added to one of these folders belongs in that folder's own function, while
 * a new folder needs both its include and its call here.
 */
#include "game/GameComponents.h"

#include "game/cargo/CargoComponents.h"
#include "game/common/CommonComponents.h"
#include "game/fields/FieldsComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/input/InputComponents.h"
#include "game/machines/MachinesComponents.h"
#include "game/market/MarketComponents.h"
#include "game/menu/MenuComponents.h"
#include "game/navigation/NavigationComponents.h"
#include "game/persistence/PersistenceComponents.h"
#include "game/store/StoreComponents.h"
#include "game/vehicles/VehiclesComponents.h"
#include "game/world/WorldComponents.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
  registerCommonComponents(registry);
  registerInputComponents(registry);
  registerGameplayComponents(registry);
  registerMenuComponents(registry);
  registerVehiclesComponents(registry);
  registerFieldsComponents(registry);
  registerCargoComponents(registry);
  registerNavigationComponents(registry);
  registerMachinesComponents(registry);
  registerMarketComponents(registry);
  registerPersistenceComponents(registry);
  registerWorldComponents(registry);
  registerStoreComponents(registry);
}
