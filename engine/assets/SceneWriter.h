#pragma once
// Live objects written back in the scene-file form SceneLoader reads, for tools that save what
// was built or edited, and for round-trip checks of the loader.

#include "engine/reflect/Json.h"

namespace engine {

class ComponentRegistry;
class Object;
class World;

/// The entry of `root` and its descendants. References inside the tree are written as paths
/// from `root` (so the entry also works as a template file); others by their world path.
/// Components of unregistered types are left out with a warning.
Json writeObject(const Object& root, const ComponentRegistry& registry);
/// {"objects": [...]} with every root of the world's active scene.
Json writeScene(const World& world, const ComponentRegistry& registry);

}  // namespace engine
