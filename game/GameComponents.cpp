#include "game/GameComponents.h"

#include "game/common/CommonComponents.h"

void registerGameComponents(engine::ComponentRegistry& registry) { registerCommonComponents(registry); }
