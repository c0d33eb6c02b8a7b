/*
 * Ties the machine component classes to the strings by which scene files refer to them, in a
 * single function that takes the registry to fill.
 */
#include "game/machines/MachinesComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/machines/AttachmentPoint.h"
#include "game/machines/Cultivator.h"
#include "game/machines/DiskCultivator.h"
#include "game/machines/FixedAttach.h"
#include "game/machines/HarvesterController.h"
#include "game/machines/IJointAble.h"
#include "game/machines/SeedLabel.h"
#include "game/machines/TractorController.h"
#include "game/machines/jointCultivator.h"
#include "game/machines/kr_Cultivator.h"
#include "game/machines/kr_Seeder.h"
#include "game/machines/kr_SprayMachine.h"

void registerMachinesComponents(engine::ComponentRegistry& registry) {
  // The strings are separate from the class names, so renaming a class must leave its string alone
  // or existing scene files no longer find it. A new component needs its own line here.
  registry.registerComponent<TractorController>("TractorController");
  registry.registerComponent<AttachmentPoint>("AttachmentPoint");
  // Registered in its own right although other implements derive from it, so it has to remain a
  // concrete class.
  registry.registerComponent<IJointAble>("IJointAble");
  registry.registerComponent<FixedAttach>("FixedAttach");
  registry.registerComponent<HarvesterController>("HarvesterController");
  registry.registerComponent<kr_Cultivator>("kr_Cultivator");
  registry.registerComponent<DiskCultivator>("DiskCultivator");
  registry.registerComponent<Cultivator>("Cultivator");
  registry.registerComponent<jointCultivator>("jointCultivator");
  registry.registerComponent<kr_Seeder>("kr_Seeder");
  registry.registerComponent<kr_SprayMachine>("kr_SprayMachine");
  registry.registerComponent<SeedLabel>("SeedLabel");
}
