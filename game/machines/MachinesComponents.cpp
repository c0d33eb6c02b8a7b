#include "game/machines/MachinesComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/machines/AttachmentPoint.h"
#include "game/machines/FixedAttach.h"
#include "game/machines/IJointAble.h"
#include "game/machines/TractorController.h"

void registerMachinesComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<TractorController>("TractorController");
  registry.registerComponent<AttachmentPoint>("AttachmentPoint");
  registry.registerComponent<IJointAble>("IJointAble");
  registry.registerComponent<FixedAttach>("FixedAttach");
}
