#include "game/menu/AudioController.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "game/common/Singleton.h"

AudioController* AudioController::instance(engine::World& world) {
  if (Instance && &Instance->world() != &world) Instance.reset();
  if (!Instance) {
    for (AudioController* a : world.findAll<AudioController>()) {
      if (!a->object().destroyRequested() && !a->duplicate()) {
        Instance.reset(a);
        break;
      }
    }
  }
  if (!Instance) {
    engine::Object* made = engine::spawnTemplate(world, kTemplate);
    AudioController* controller = made ? made->getComponentInChildren<AudioController>(true) : nullptr;
    if (!controller) {
      engine::logError("no audio controller: the template '{}' could not be spawned or has none", kTemplate);
      if (made) world.destroy(*made);
      return nullptr;
    }
    Instance.reset(controller);
  }
  return Instance.get();
}

void AudioController::PlayOnButtonClick() {
  if (engine::AudioSource* s = ButtonClick.get()) s->play();
}

void AudioController::PlayCelebarationClick() {
  if (engine::AudioSource* s = celebaration.get()) s->play();
}

void AudioController::onCreate() {
  duplicate_ = !singleton_detail::claim(*this, Instance);
  if (!duplicate_) object().setName("AudioController");
}

void AudioController::onDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void AudioController::describe(engine::Fields& f) {
  f("BackGroundMusic", BackGroundMusic);
  f("ButtonClick", ButtonClick);
  f("celebaration", celebaration);
}
