#pragma once
// The sprayer: a fixed implement that sprays every field tile its trigger enters while its task
// runs (each tile counts once toward its field).
//
// Before its first frame it stops its task and its spray effect and hands its toggle to the
// hitch (TaskDelegate = MachineTask). Unlike the other mounted implements it schedules no
// SetCollider and leaves its trail objects as the scene has them: its body and hook trigger
// stay as configured until it is first unhitched. MachineTask flips the work and shows the
// trail objects, plays the spray effect and plays the spray sound exactly while it runs, so
// unhitching a working sprayer (which forces the work off) stops them all.

#include "engine/core/Ref.h"
#include "game/machines/FixedAttach.h"

namespace engine {
class AudioSource;
class Collider;
class Object;
class ParticleSystem;
}  // namespace engine

class kr_SprayMachine : public FixedAttach {
 public:
  // Settings, configured on the template.
  engine::Ref<engine::ParticleSystem> Effects;
  engine::Ref<engine::AudioSource> SparyAudio;
  engine::Ref<engine::Object> skider;
  engine::Ref<engine::Object> skider2;

  /// The work toggle: flips the task and returns its new state.
  bool MachineTask();

  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void describe(engine::Fields& f) override;
};
