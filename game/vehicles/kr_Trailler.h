#pragma once
// The towed body under every piece of hitched equipment: a rigid body rolling on the game's own
// ray-cast wheels (kr_WheelCollider). The hitch (IJointAble) derives from it, and the carriers
// and soil implements from that.
//
// While a towing vehicle is set in Attacher, every physics step the trailer takes its drive and
// brake from that vehicle's inputs: motor torque maxMoterTorque × throttle × |speed| on every
// wheel; when the vehicle brakes (brake input 0.1 or more) or stands (|speed| below 0.2), the
// full maxBrakeTorque, no motor torque and a stopped spin. It keeps its wheel models on the
// wheels, damps body roll with anti-roll bars between the left and right wheels of each pair,
// and caps its own speed at Speed. With no Attacher its velocity is reset to zero every step,
// so a parked trailer never rolls away.
//
// The anti-roll bars measure each wheel's travel (0 fully compressed, 1 fully extended or in the
// air) at the top of its suspension (the wheel's dummy, which turns only with steering), and push
// along that suspension axis. Seen from the wheel object itself the ground point would move with
// the tyre's spin, and the push would turn with the tyre. Over a trigger a wheel keeps its last
// compression, and its bar the travel that goes with it rather than the trigger's point, which
// would read as a jolt of tens of kilonewtons.
//
// Wheels are sorted into left (local x below 0) and right (x of 0 or more) at start-up, in the
// order of `wheels`; wheels added later are not included.
//
// AdjustWheelColliders fits each wheel collider to its model (placement and radius from the
// model's meshes) and logs what it cannot fit; scene events reach it by name.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/IVehicleInput.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class MeshRenderer;
class Object;
class RigidBody;
class Transform;
}  // namespace engine

class kr_WheelCollider;

class kr_Trailler : public engine::Component, public ICallTarget {
 public:
  struct Wheel {
    engine::Ref<kr_WheelCollider> wheelCollider;
    /// The visible wheel model: a sibling of the collider's object, which it copies each step.
    engine::Ref<engine::Object> wheelTransform;
    void describe(engine::Fields& f);
  };

  /// An axis-aligned box.
  struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    void Encapsulate(const glm::vec3& point);
    /// Half the size along each axis.
    glm::vec3 extents() const { return (max - min) * 0.5f; }
  };

  // Settings, configured on the template.
  std::vector<Wheel> wheels;
  /// Its local position becomes the body's centre of mass.
  engine::Ref<engine::Object> COM;
  /// Metres per second.
  float Speed = 4;
  float antiRoll = 50000;
  float maxMoterTorque = 800;
  float maxBrakeTorque = 4000;

  // State.
  engine::Ref<engine::RigidBody> m_rigidBody;
  /// The towing vehicle while hitched; set and cleared by the hitch.
  engine::Ref<IVehicleInput> Attacher;
  std::vector<engine::Ref<kr_WheelCollider>> leftWheelColliders;
  std::vector<engine::Ref<kr_WheelCollider>> rightWheelColliders;
  engine::Ref<engine::Object> m_transform;

  void AntiRollBars();
  /// From the collider's top of travel at rest to the body's centre of mass, in the trailer's frame.
  float GetWheelForceDistance(const kr_WheelCollider& col) const;
  void AdjustWheelColliders();
  static void AdjustColliderToWheelMesh(kr_WheelCollider& collider, engine::Object* model);
  static Bounds GetScaledBounds(engine::MeshRenderer& mesh);

  void onStart() override;
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 protected:
  /// The body, looked up on this object while it is still unset.
  engine::RigidBody* body();
};
