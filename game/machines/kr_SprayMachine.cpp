/*
 * One flag, isTask, is flipped by the toggle and mirrored to the trail objects, the particles and
 * the sound; trigger entries read it to decide whether to spray. The hitch can reach the toggle
 * only after onStart has filled TaskDelegate.
 */
#include "game/machines/kr_SprayMachine.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "game/fields/MainTile.h"
#include "game/machines/WorkEffects.h"

void kr_SprayMachine::onStart() {
  // Cleared before the toggle is handed over, so the first MachineTask call starts the work.
  isTask = false;
  TaskDelegate.set(*this, [this] { return MachineTask(); });
  PlayWhileWorking(Effects, false);
}

bool kr_SprayMachine::MachineTask() {
  isTask = !isTask;
  ShowWhileWorking(skider, isTask);
  ShowWhileWorking(skider2, isTask);
  PlayWhileWorking(Effects, isTask);
  PlayWhileWorking(SparyAudio, isTask);
  return isTask;
}

void kr_SprayMachine::onTriggerEnter(engine::Collider& other) {
  if (MainTile* tile = MainTile::OfPatch(other); tile && isTask) tile->Sprayinging();
}

void kr_SprayMachine::describe(engine::Fields& f) {
  FixedAttach::describe(f);
  f("Effects", Effects);
  f("SparyAudio", SparyAudio);
  f("skider", skider);
  f("skider2", skider2);
}
