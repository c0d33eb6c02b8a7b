/*
 * Ties the scene-file name "AudioSource" to its class in the registry it is given.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/ComponentRegistry.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) { registry.registerComponent<AudioSource>("AudioSource"); }

}  // namespace engine
