/*
 * Registers the shared component types under fixed string names. The strings are separate from the
 * class names, so renaming a class leaves its registered name as it was.
 */
#include "game/common/CommonComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/common/Activator.h"
#include "game/common/CoroutineHandler.h"
#include "game/common/CustomDropdown.h"
#include "game/common/TextAimation.h"

void registerCommonComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<Activator>("Activator");
  registry.registerComponent<CoroutineHandler>("CoroutineHandler");
  registry.registerComponent<CustomDropdown>("CustomDropdown");
  registry.registerComponent<TextAimation>("TextAimation");
}
