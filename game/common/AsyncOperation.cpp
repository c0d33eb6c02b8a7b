/*
 * Requests scene loads and detects completion by comparing the world's load counter with a value
 * saved beforehand.
 */
#include "game/common/AsyncOperation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

bool AsyncOperation::isDone(const engine::World& world) const {
  // With 4 loads counted at the request, this turns true at 5, whichever scene that load brought
  // in.
  return started && world.sceneLoadCount() > loadsBefore;
}

std::optional<AsyncOperation> AsyncOperation::LoadSceneAsync(engine::World& world, const std::string& sceneName,
                                                             std::string_view who) {
  if (!world.hasScene(sceneName)) {
    engine::logError("{}: no scene named '{}' to load", who, sceneName);
    return std::nullopt;
  }
  AsyncOperation op{sceneName, world.sceneLoadCount(), true};
  world.loadScene(sceneName);
  return op;
}
