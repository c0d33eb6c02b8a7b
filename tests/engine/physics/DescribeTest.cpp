/*
 * Checks that the physics components can be created by name from a registry, list exactly the
 * expected fields in order, and keep their settings through Json. Two tests work on bare
 * components without a world; the last fills a mesh collider in a live world purely from Json and
 * shows with a ray that its shape came from those fields.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/Json.h"

#include <gtest/gtest.h>

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// What a scene file can set on each physics component, in order.
TEST(PhysicsComponents, AreRegisteredWithTheirSettings) {
  ComponentRegistry registry;
  registerPhysicsComponents(registry);
  const std::pair<const char*, const char*> expected[] = {
      {"RigidBody", "mass, drag, angularDrag, useGravity, isKinematic, constraints, automaticCenterOfMass, customCenterOfMass, interpolate"},
      {"BoxCollider", "isTrigger, center, size"},
      {"SphereCollider", "isTrigger, center, radius"},
      {"CapsuleCollider", "isTrigger, center, radius, height, direction"},
      {"CylinderCollider", "isTrigger, center, radius, height, direction"},
      {"MeshCollider", "isTrigger, center, positions, indices, uvs"},
      {"ConfigurableJoint",
       "connectedBody, anchor, axis, secondaryAxis, autoConfigureConnectedAnchor, connectedAnchor, xMotion, yMotion, "
       "zMotion, angularXMotion, angularYMotion, angularZMotion, linearLimit, lowAngularLimit, highAngularLimit, "
       "enableCollision"},
  };
  // The names are compared as one joined string, so a renamed, added or reordered field fails here
  // as much as a missing one.
  for (const auto& [name, fields] : expected) {
    std::unique_ptr<Component> c = registry.create(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(FieldList::of(*c).names(), fields) << name;
  }
}

TEST(PhysicsComponents, SettingsSurviveAWriteAndARead) {
  ConfigurableJoint joint;
  joint.anchor = {0, 0, 1.5f};
  joint.setLinearMotion(JointMotion::Locked);
  joint.angularYMotion = JointMotion::Limited;
  // Index 1 is the Y axis, so the 90 is looked for in highAngularLimit.y below.
  joint.setAngularLimit(1, -90, 90);
  joint.enableCollision = true;
  const Json written = writeJson(&joint, typeOf<ConfigurableJoint>());
  ConfigurableJoint back;
  ASSERT_FALSE(readJson(written, &back, typeOf<ConfigurableJoint>()));
  // Writing the copy again compares all written fields at once; the named checks after it would
  // catch a setting that neither write contains.
  EXPECT_EQ(writeJson(&back, typeOf<ConfigurableJoint>()), written);
  EXPECT_EQ(back.zMotion, JointMotion::Locked);
  EXPECT_EQ(back.highAngularLimit.y, 90);

  RigidBody body;
  body.mass = 250;
  body.constraints = Freeze::PositionY | Freeze::Rotation;
  // The checks below expect this call to leave automaticCenterOfMass off, so the flag must survive
  // along with the point.
  body.setCenterOfMass({0, -0.4f, 0.2f});
  const Json b = writeJson(&body, typeOf<RigidBody>());
  RigidBody bodyBack;
  ASSERT_FALSE(readJson(b, &bodyBack, typeOf<RigidBody>()));
  EXPECT_EQ(bodyBack.constraints, body.constraints);
  EXPECT_FALSE(bodyBack.automaticCenterOfMass);
  EXPECT_EQ(bodyBack.customCenterOfMass, body.customCenterOfMass);
}

TEST_F(PhysicsTest, AMeshColliderLoadedFromItsFieldsIsBuiltFromThem) {
  MeshCollider source;
  source.setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const Json data = writeJson(&source, typeOf<MeshCollider>());
  {
    // As a scene load does it: fields first, hooks when the batch closes.
    World::Batch batch(world);
    Object& ground = world.createObject("Ground");
    auto& mesh = ground.addComponent<MeshCollider>();
    ASSERT_FALSE(readJson(data, &mesh, typeOf<MeshCollider>()));
  }
  RaycastHit hit;
  // No step runs before the ray, so the query itself must see the new collider. The quad spans -1
  // to 1 while its texture coordinates run 0 to 1: a hit at 0.5 gives (0.5 + 1) / 2 = 0.75 on both
  // axes.
  ASSERT_TRUE(physics.raycast({0.5f, 1, 0.5f}, {0, -1, 0}, 2, hit));
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4f);
}

}  // namespace
