#include "engine/assets/SceneFiles.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

int registerSceneFiles(World& world, AssetLibrary& library) {
  const std::vector<std::string> names = library.sceneNames();
  for (const std::string& name : names) {
    // The world opens the batch around a scene build; the loader's own batch nests inside it.
    world.registerScene(name, [&library, name](World& w) { SceneLoader(w, library).loadScene(name); });
  }
  if (names.empty()) logWarning("no scene files in {}", (library.dir() / "scenes").string());
  return static_cast<int>(names.size());
}

int registerSceneFiles(World& world) {
  AssetLibrary* library = world.subsystem<AssetLibrary>();
  if (!library) {
    logError("cannot register scene files: the world has no AssetLibrary (add one with world.addSubsystem)");
    return 0;
  }
  return registerSceneFiles(world, *library);
}

}  // namespace engine
