#pragma once
// What an image shows: a texture given directly, or one found by its asset name when drawn, and
// the part of it to use.

#include "engine/ui/Rect.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

class Fields;

struct Picture {
  /// An asset name the UiSystem resolves (see UiSystem::addTexture); used when `texture` is unset.
  std::string name;
  /// Shared, so a texture made at run time (a camera's picture) lives as long as an image shows it.
  std::shared_ptr<const Texture> texture;
  /// The part of the texture shown, in texture coordinates (0, 0 is its top-left corner).
  Rect uv{0, 0, 1, 1};

  bool empty() const { return name.empty() && !texture; }
  bool operator==(const Picture&) const = default;
};

/// Files carry the name and the part used; a texture given directly is run-time state.
void describe(Fields& f, Picture& picture);

}  // namespace engine
