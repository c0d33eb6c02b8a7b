/*
 * Builds a scene object that shows one generated shape by filling in its mesh renderer's settings.
 */
#include "engine/render/MakeShape.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Object& makeShape(World& world, const MeshShape& shape, const Color& colour, std::string name, Transform* parent) {
  Object& object = world.createObject(std::move(name), parent);
  auto& renderer = object.addComponent<MeshRenderer>();
  renderer.meshShape = shape;
  // Replaces the whole list, leaving one material.
  renderer.materialSettings = {MaterialSettings::of(colour)};
  return object;
}

}  // namespace engine
