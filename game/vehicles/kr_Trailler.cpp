/*
 * Drives, brakes and steadies a towed body through its ray-cast wheels. Start-up sorts the wheels
 * by side; after that a hitched physics step sets the centre of mass, applies the anti-roll
 * forces, then passes torques to the wheels and limits the body's velocity. The anti-roll pass
 * works from the ground hit and compression that the wheels last recorded. A separate path,
 * reached by name, fits wheel colliders to their models by measuring mesh boxes.
 */
#include "game/vehicles/kr_Trailler.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/kr_WheelCollider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Share of its travel a wheel is extended (0 fully compressed, 1 fully extended or in the air),
// from where its last ray met the ground, seen from the top of its suspension as it is now.
float travelOf(const kr_WheelCollider& wheel, bool& grounded) {
  GroundHit hit;
  grounded = wheel.GetGroundHit(hit);
  if (!grounded) return 1;
  // Over a trigger the wheel keeps its last compression, and the bar the travel that goes with it.
  if (wheel.m_raycastHit.trigger) {
    // With 0.2 of travel and 0.05 of compression held, this gives 0.75.
    return (wheel.SuspensionDistance() - wheel.m_suspensionCompression) / wheel.SuspensionDistance();
  }
  // Ground below the suspension top has a negative local y. With radius 0.5, travel 0.2 and y =
  // -0.6 the result is (0.6 - 0.5) / 0.2 = 0.5.
  const float y = wheel.m_dummyWheel().inverseTransformPoint(hit.point).y;
  return (-y - wheel.WheelRadius()) / wheel.SuspensionDistance();
}

const CallTable<kr_Trailler>& callTable() {
  static const CallTable<kr_Trailler> table = [] {
    CallTable<kr_Trailler> t;
    t.add("AdjustWheelColliders", &kr_Trailler::AdjustWheelColliders);
    return t;
  }();
  return table;
}

}  // namespace

void kr_Trailler::Wheel::describe(engine::Fields& f) {
  f("wheelCollider", wheelCollider);
  f("wheelTransform", wheelTransform);
}

void kr_Trailler::Bounds::Encapsulate(const glm::vec3& point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

engine::RigidBody* kr_Trailler::body() {
  if (!m_rigidBody) m_rigidBody.reset(getComponent<engine::RigidBody>());
  return m_rigidBody.get();
}

void kr_Trailler::onStart() {
  m_transform.reset(&object());
  body();
  // Pairs form by position in the two lists, so the order of `wheels` decides which left wheel is
  // matched with which right one.
  for (const Wheel& w : wheels) {
    kr_WheelCollider* col = w.wheelCollider.get();
    if (!col) continue;
    (col->transform().localPosition().x < 0 ? leftWheelColliders : rightWheelColliders).emplace_back(col);
  }
}

void kr_Trailler::onPhysicsStep() {
  engine::RigidBody* rb = body();
  IVehicleInput* attacher = Attacher.get();
  if (!attacher) {
    // Returning after this leaves the wheels' torques and the models' poses as the last hitched
    // step set them.
    if (rb) rb->setVelocity(glm::vec3(0));
    return;
  }
  if (rb && COM) rb->setCenterOfMass(COM->transform().localPosition());
  AntiRollBars();
  const float speed = std::abs(attacher->speed());
  const bool braking = attacher->brakeInput() >= 0.1f || speed < 0.2f;
  for (const Wheel& w : wheels) {
    kr_WheelCollider* col = w.wheelCollider.get();
    engine::Object* model = w.wheelTransform.get();
    if (!col || !model) continue;
    model->transform().setLocal(col->transform().localPosition(), col->transform().localRotation());
    // Half throttle at speed 3 with the default 800 gives 1200. It is written before the brake
    // test, so that braking can overwrite it with 0.
    col->MotorTorque(maxMoterTorque * attacher->throttleInput() * speed);
    if (braking) {
      col->BrakeTorque(maxBrakeTorque);
      col->MotorTorque(0);
      col->RPM(0);
    } else {
      // Clears the torque of an earlier braking step, which would otherwise go on slowing the
      // wheel.
      col->BrakeTorque(0);
    }
    if (!rb) continue;
    const glm::vec3 v = rb->velocity();
    // Scaling the whole vector keeps its direction. A length above a Speed of 0 or more is never
    // zero, so normalize has a direction to work with.
    if (glm::length(v) > Speed) rb->setVelocity(glm::normalize(v) * Speed);
  }
}

void kr_Trailler::AntiRollBars() {
  engine::RigidBody* rb = body();
  // An extra wheel on one side gets no bar: three left and two right make two pairs.
  const std::size_t pairs = std::min(leftWheelColliders.size(), rightWheelColliders.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    kr_WheelCollider* left = leftWheelColliders[i].get();
    kr_WheelCollider* right = rightWheelColliders[i].get();
    if (!left || !right || !rb) continue;
    bool leftGrounded = false, rightGrounded = false;
    // With travels of 0.75 left and 0.25 right and antiRoll 50000 the force is 25000: the extended
    // left side is pushed down, the compressed right side up. An airborne wheel counts as 1 but
    // receives no force, so only its grounded partner is pushed.
    const float force = (travelOf(*left, leftGrounded) - travelOf(*right, rightGrounded)) * antiRoll;
    if (leftGrounded) rb->addForceAtPosition(left->m_dummyWheel().up() * -force, left->transform().position());
    if (rightGrounded) rb->addForceAtPosition(right->m_dummyWheel().up() * force, right->transform().position());
  }
}

// Adds the height of the centre of mass over the wheel, the radius and the travel share beyond the
// rest position. With the centre at 0.5, the wheel at -0.2, radius 0.4, travel 0.2 and target 0
// that is 0.7 + 0.4 + 0.2 = 1.3. Without a body the centre counts as 0.
float kr_Trailler::GetWheelForceDistance(const kr_WheelCollider& col) const {
  const engine::RigidBody* rb = m_rigidBody.get();
  const engine::Object* self = m_transform.get();
  const engine::Transform& frame = self ? self->transform() : transform();
  const float comY = rb ? rb->centerOfMass().y : 0.f;
  return comY - frame.inverseTransformPoint(col.transform().position()).y + col.WheelRadius() +
         (1 - col.SuspensionSpring().targetPosition()) * col.SuspensionDistance();
}

void kr_Trailler::AdjustWheelColliders() {
  for (const Wheel& w : wheels) {
    if (kr_WheelCollider* col = w.wheelCollider.get()) AdjustColliderToWheelMesh(*col, w.wheelTransform.get());
  }
}

void kr_Trailler::AdjustColliderToWheelMesh(kr_WheelCollider& collider, engine::Object* model) {
  if (!model) {
    engine::logError("{}: A Wheel transform is required", collider.object().name());
    return;
  }
  const engine::Transform& m = model->transform();
  // The collider goes half its travel above the model, 0.1 for a travel of 0.2. This stands even
  // when no mesh is found below, in which case the radius stays unchanged.
  collider.transform().setPositionAndRotation(m.position() + m.up() * (collider.SuspensionDistance() * 0.5f),
                                              m.rotation());
  // The suspension's top was placed at creation; it follows the collider to its fitted place.
  collider.Center(collider.Center());
  const std::vector<engine::MeshRenderer*> meshes = model->getComponentsInChildren<engine::MeshRenderer>(true);
  if (meshes.empty()) {
    engine::logWarning("{}: Couldn't calculate radius. There are no meshes in the Wheel transform or its children",
                       model->name());
    return;
  }
  Bounds bounds = GetScaledBounds(*meshes.front());
  for (std::size_t i = 1; i < meshes.size(); ++i) {
    const Bounds b = GetScaledBounds(*meshes[i]);
    bounds.Encapsulate(b.min);
    bounds.Encapsulate(b.max);
  }
  const glm::vec3 half = bounds.extents();
  // The axle is taken to run along x, so a round wheel has equal half sizes along y and z. A
  // mismatch is only logged, and the vertical size is used.
  if (std::abs(half.y - half.z) > 0.01f) {
    engine::logWarning("{}: The Wheel mesh might not be a correct wheel. The calculated radius is different along "
                       "forward and vertical axis.",
                       model->name());
  }
  collider.WheelRadius(half.y);
}

kr_Trailler::Bounds kr_Trailler::GetScaledBounds(engine::MeshRenderer& mesh) {
  Bounds b;
  const auto& data = mesh.mesh();
  if (data && !data->positions().empty()) {
    // Seeded from a real vertex, because a default box would stretch the result to the origin. A
    // missing or empty mesh keeps the zero box.
    b.min = b.max = data->positions().front();
    for (const glm::vec3& p : data->positions()) b.Encapsulate(p);
  }
  // Only scale is applied, so a mesh's offset or rotation within the model does not enter the box.
  const glm::vec3 scale = mesh.transform().lossyScale();
  b.max *= scale;
  b.min *= scale;
  return b;
}

void kr_Trailler::describe(engine::Fields& f) {
  f("wheels", wheels);
  f("COM", COM);
  f("Speed", Speed);
  f("antiRoll", antiRoll);
  f("maxMoterTorque", maxMoterTorque);
  f("maxBrakeTorque", maxBrakeTorque);
}

bool kr_Trailler::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool kr_Trailler::HasCall(std::string_view operation) const { return callTable().has(operation); }
