#pragma once
// The audio module's components, registered under the names scene files use: "AudioSource".

namespace engine {

class ComponentRegistry;

void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine
