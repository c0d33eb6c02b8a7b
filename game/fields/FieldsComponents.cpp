/*
 * Binds each component type to a text name in the given registry. The names are written out, not
 * derived from the types, so a class can be renamed freely, but a changed string no longer matches
 * scene files using it.
 */
#include "game/fields/FieldsComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/fields/CreateField.h"
#include "game/fields/CreateMesh.h"
#include "game/fields/FieldsManager.h"
#include "game/fields/MainTile.h"
#include "game/fields/kr_Painter.h"
#include "game/fields/kr_Painter2.h"
#include "game/fields/kr_Surface.h"

void registerFieldsComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<FieldsManager>("FieldsManager");
  registry.registerComponent<CreateField>("CreateField");
  registry.registerComponent<MainTile>("MainTile");
  registry.registerComponent<kr_Surface>("kr_Surface");
  registry.registerComponent<CreateMesh>("CreateMesh");
  registry.registerComponent<kr_Painter2>("kr_Painter2");
  registry.registerComponent<kr_Painter>("kr_Painter");
}
