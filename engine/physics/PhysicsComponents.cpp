/*
 * Ties each physics component type to a string name in the registry it is given. The strings do
 * not depend on the C++ class names: renaming a class leaves scene files working, while changing a
 * string cuts off the scenes that use it.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ComponentRegistry.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.registerComponent<RigidBody>("RigidBody");
  registry.registerComponent<BoxCollider>("BoxCollider");
  registry.registerComponent<SphereCollider>("SphereCollider");
  registry.registerComponent<CapsuleCollider>("CapsuleCollider");
  registry.registerComponent<CylinderCollider>("CylinderCollider");
  registry.registerComponent<MeshCollider>("MeshCollider");
  registry.registerComponent<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace engine
