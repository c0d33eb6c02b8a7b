#include "game/GameComponents.h"

#include "game/common/CommonComponents.h"
#include "game/input/InputComponents.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
  registerCommonComponents(registry);
  registerInputComponents(registry);
}
