#pragma once
// A world with physics, one physics step per frame, and helpers that build the usual props: a
// static floor, boxes and spheres with or without bodies, and a component that writes every
// contact it hears into a shared journal.

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicstest {

using Journal = std::vector<std::string>;

/// Notes "<name>:<event>:<other object>" for every trigger and collision hook it hears.
class ContactLog : public engine::Component {
 public:
  ContactLog(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void onTriggerEnter(engine::Collider& o) override { note("trigger-enter", o); }
  void onTriggerStay(engine::Collider& o) override { note("trigger-stay", o); }
  void onTriggerExit(engine::Collider& o) override { note("trigger-exit", o); }
  void onCollisionEnter(const engine::Collision& c) override {
    note("collision-enter", *c.collider);
    lastEnter = c;
  }
  void onCollisionStay(const engine::Collision& c) override { note("collision-stay", *c.collider); }
  void onCollisionExit(const engine::Collision& c) override { note("collision-exit", *c.collider); }

  engine::Collision lastEnter;

 private:
  void note(const char* what, engine::Collider& other) {
    journal_.push_back(name_ + ":" + what + ":" + other.object().name());
  }
  Journal& journal_;
  std::string name_;
};

struct PhysicsTest : ::testing::Test {
  static constexpr double kStep = 0.02;

  engine::World world;
  engine::PhysicsWorld physics{world};

  /// Runs n frames of one physics step each.
  void steps(int n) { world.runFrames(n, kStep); }

  /// A static slab whose top face is at y = top.
  engine::Object& floor(float top = 0, float size = 40) {
    engine::Object& o = world.createObject("Floor");
    o.transform().setPosition({0, top - 0.5f, 0});
    o.addComponent<engine::BoxCollider>().size = {size, 1, size};
    return o;
  }
  /// A box; with mass > 0 it gets a body.
  engine::Object& box(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(1), float mass = 1) {
    engine::Object& o = world.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().size = size;
    if (mass > 0) o.addComponent<engine::RigidBody>().mass = mass;
    return o;
  }
  engine::Object& sphere(const std::string& name, const glm::vec3& at, float radius = 0.5f, float mass = 1) {
    engine::Object& o = world.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::SphereCollider>().radius = radius;
    if (mass > 0) o.addComponent<engine::RigidBody>().mass = mass;
    return o;
  }
  static engine::RigidBody& body(engine::Object& o) { return *o.getComponent<engine::RigidBody>(); }
};

}  // namespace physicstest
