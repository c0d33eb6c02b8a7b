/*
 * Reads the stored selection of one category once, at the start, and uses it as an index first
 * into the colours and then into the pictures. Without settings or a mesh renderer it does
 * nothing.
 */
#include "game/store/StoreColorSwicter.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

void StoreColorSwicter::onStart() {
  const engine::Settings* s = Store::of(world());
  auto* renderer = getComponent<engine::MeshRenderer>();
  if (!s || !renderer) return;
  const int k = StoredKeys::SelectedPlayer(CatagoryIndex).get(*s);
  if (k < 0) return;
  const auto index = static_cast<std::size_t>(k);
  if (index < colors.size()) {
    if (std::shared_ptr<engine::Material> shared = renderer->sharedMaterial()) shared->colour = engine::toVec4(colors[index]);
  } else if (index < textures.size()) {
    // The index is not counted anew past the colours: with 3 colours and 5 textures, selection 3
    // shows textures[3], not textures[0].
    auto* library = world().subsystem<engine::AssetLibrary>();
    if (std::shared_ptr<engine::Texture> picture = library ? library->textureAt(textures[index].path) : nullptr) {
      renderer->material().texture = std::move(picture);
    }
  }
}

void StoreColorSwicter::describe(engine::Fields& f) {
  f("textures", textures);
  f("colors", colors);
  f("CatagoryIndex", CatagoryIndex);
}
