#pragma once
// A scene load asked for by a component: the world loads it at the end of the frame, and this
// says when it has happened.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

struct AsyncOperation {
  std::string sceneName;
  /// The world's count of finished loads when this one was asked for.
  std::uint64_t loadsBefore = 0;
  bool started = false;

  bool isDone(const engine::World& world) const;

  /// Asks `world` to load the scene; nothing, with an error naming `who`, when there is no scene
  /// by that name.
  static std::optional<AsyncOperation> LoadSceneAsync(engine::World& world, const std::string& sceneName,
                                                      std::string_view who);
};
