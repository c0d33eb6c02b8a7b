/*
 * Registers the SkidMarks component type under its string name; the caller supplies the registry.
 */
#include "packages/skidmarks/SkidMarksComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "packages/skidmarks/SkidMarks.h"

namespace skidmarks {

void registerSkidMarksComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<SkidMarks>("SkidMarks");
}

}  // namespace skidmarks
