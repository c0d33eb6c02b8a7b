/*
 * Passes a picture's name and uv to Fields, without its texture pointer.
 */
#include "engine/ui/Picture.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"

namespace engine {

void describe(Fields& f, Picture& picture) {
  f("name", picture.name);
  f("uv", picture.uv);
}

}  // namespace engine
