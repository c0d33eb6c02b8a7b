/*
 * Passes a graphic's colour and raycast flag to Fields, without its state tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"

namespace engine {

void Graphic::describe(Fields& f) {
  f("colour", colour);
  f("raycastTarget", raycastTarget);
}

}  // namespace engine
