/*
 * Binds two advert components to the type names scene and template files use; changing a string
 * breaks files that use it.
 */
#include "packages/adverts/AdvertComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "packages/adverts/LocalAdService.h"
#include "packages/adverts/SponsoredPanel.h"

namespace adverts {

void registerAdvertComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<LocalAdService>("LocalAdService");
  registry.registerComponent<SponsoredPanel>("SponsoredPanel");
}

}  // namespace adverts
