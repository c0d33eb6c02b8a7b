#pragma once
// A new scene object showing a generated primitive in one colour: the quick way to put a box,
// a ground plane or a wheel into a scene built in code.
//
//   engine::makeShape(world, engine::MeshShape::box({2, 1, 4}), {1, 0, 0, 1}, "Crate");

#include "engine/core/Color.h"
#include "engine/render/MeshShape.h"

#include <string>

namespace engine {

class Object;
class Transform;
class World;

/// The object has a MeshRenderer with `shape` and one lit material of `colour`; it is placed at
/// the origin of `parent` (or of the world).
Object& makeShape(World& world, const MeshShape& shape, const Color& colour, std::string name = "Shape",
                  Transform* parent = nullptr);

}  // namespace engine
