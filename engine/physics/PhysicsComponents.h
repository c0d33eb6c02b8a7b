#pragma once
// Registers the physics components under their names, so scene files can create them: RigidBody,
// BoxCollider, SphereCollider, CapsuleCollider, CylinderCollider, MeshCollider, ConfigurableJoint.

namespace engine {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
