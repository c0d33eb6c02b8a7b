/*
 * The colour block is built once at start, and each frame's ray cast then decides whether the
 * painter gets it. A later change of width or color does not rebuild the block, so a larger width
 * could ask for more colours than it holds.
 */
#include "game/input/kr_PInput.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/Fields.h"
#include "game/fields/kr_Painter.h"

#include <algorithm>

void kr_PInput::describe(engine::Fields& f) {
  f("painter", painter);
  f("width", width);
  f("color", color);
}

void kr_PInput::onStart() {
  // A painter that has not had its own first frame yet has no texture to count; one block is
  // all a stamp reads.
  const kr_Painter* p = painter.get();
  const engine::Texture* texture = p ? p->texture.get() : nullptr;
  const auto texels = texture ? static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) : 0;
  // The test keeps a negative width from turning into a huge unsigned size. A width of 4 gives 16
  // colours even when there is no texture.
  const std::size_t block = width > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(width) : 0;
  col.assign(std::max(texels, block), color);
}

void kr_PInput::onUpdate() {
  kr_Painter* p = painter.get();
  engine::PhysicsWorld* physics = world().subsystem<engine::PhysicsWorld>();
  if (!p || !physics) return;
  engine::RaycastHit hit;
  if (!physics->raycast(transform().position(), glm::vec3(0, -1, 0), kReach, hit)) return;
  // Addresses are compared, so only the painter's very own object counts, not a child of it.
  if (&hit.object() == &p->object()) p->ChangePixelColor(hit.textureCoord, width, col);
}
