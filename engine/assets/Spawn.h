#pragma once
// Making copies at run time: of a template by name, or of any live object tree.
//
// A copy carries every object's name, tag, layer, active flag, local placement and child order,
// and every component with the values of its described fields. References that point inside the
// copied tree are re-pointed at the copy's own objects and components; references to anything
// outside stay as they are. Creation and enable hooks run once the whole copy exists. Both need
// an AssetLibrary among the world's subsystems (it holds the component registry).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string_view>

namespace engine {

class Object;
class Transform;
class World;

/// Where a copy goes. Without a position or rotation the copy keeps the local values of its
/// template or original, under the parent (or as a root); with them, that is its world pose.
struct Placement {
  Transform* parent = nullptr;
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
};

/// A copy of templates/NAME.json. Null, with the reason logged, when it cannot be read.
Object* spawnTemplate(World& world, std::string_view name, Transform* parent = nullptr);
Object* spawnTemplate(World& world, std::string_view name, const Placement& placement);

/// A deep copy of `original` and its descendants. Components of types the registry does not
/// know cannot be made again: they are left out with an error line. Null only when the world
/// has no AssetLibrary.
Object* instantiate(const Object& original, Transform* parent = nullptr);
Object* instantiate(const Object& original, const Placement& placement);

}  // namespace engine
