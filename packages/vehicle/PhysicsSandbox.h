#pragma once
// A small scene to try the physics and the vehicle package in: flat ground (a triangle mesh with
// texture coordinates), a ramp, a few boxes to push about, and a car driven by the standard input
// reader from the engine's Input (W/S or the arrows to drive and reverse, A/D to steer, Space for
// the hand brake). Registered by name, so a developer can open it in a window and tests can run
// it headless.
//
// The world needs its PhysicsWorld (and an Input, for the keys) before the scene is loaded.

#include <glm/vec3.hpp>

namespace engine {
class World;
}

namespace vehicle {

class Vehicle;

inline constexpr const char* kSandboxScene = "PhysicsSandbox";

void buildPhysicsSandbox(engine::World& world);
/// Registers buildPhysicsSandbox under kSandboxScene.
void registerPhysicsSandbox(engine::World& world);

/// A 1200 kg car, 1.8 × 4 m, rear-wheel drive with the hand brake on the rear wheels, standing
/// on its wheels when `position` is about 0.62 above the ground. It carries a VehicleInputReader.
Vehicle& buildCar(engine::World& world, const glm::vec3& position, float yawDegrees = 0);

}  // namespace vehicle
