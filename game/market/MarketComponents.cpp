/*
 * Ties each market component type to the name the registry knows it by; scene files must use
 * exactly these strings.
 */
#include "game/market/MarketComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/market/MarketPlace.h"
#include "game/market/PriceEventScheduler.h"
#include "game/market/StockManager.h"

void registerMarketComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<StockManager>("StockManager");
  registry.registerComponent<PriceEventScheduler>("PriceEventScheduler");
  registry.registerComponent<MarketPlace>("MarketPlace");
}
