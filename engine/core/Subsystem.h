#pragma once
// An engine module that takes part in the frame: physics, input, UI, animation, rendering, the
// settings store. The world calls each stage in the fixed frame order (see World::frame).

namespace engine {

class World;

class Subsystem {
 public:
  Subsystem() = default;
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;
  /// Leaves the world it was added to, so a subsystem may go before its world.
  virtual ~Subsystem();
  /// (1) Read the platform's input events.
  virtual void readInput() {}
  /// (2) Before each physics step's hooks, which must read the simulated state (the physics puts
  /// back the poses it showed interpolated).
  virtual void beginPhysicsStep() {}
  /// (2) One fixed physics step, after the components' physics-step hooks: simulate, then deliver
  /// trigger and collision callbacks.
  virtual void simulate(float /*step*/) {}
  /// (2) After the frame's physics steps, also when none ran: `fraction` is how far scaled time
  /// has gone into the next step, in [0, 1) (the physics shows interpolated poses).
  virtual void endPhysicsSteps(float /*fraction*/) {}
  /// (4) Deliver UI pointer events, before the components' frame hooks.
  virtual void pointerEvents() {}
  /// (7) Animation and inverse kinematics.
  virtual void animate() {}
  /// (8) Draw the frame.
  virtual void render() {}
  /// (9) Last thing in the frame, after destructions and a scene load (commit the store's writes).
  virtual void endFrame() {}

 private:
  friend class World;
  World* world_ = nullptr;
};

}  // namespace engine
