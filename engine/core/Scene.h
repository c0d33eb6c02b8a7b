#pragma once
// A loaded scene: a name and the root objects that belong to it. The objects themselves live in
// the world; the scene only labels them, so the world can tear it down as one.

#include <functional>
#include <string>

namespace engine {

class World;

/// Fills a freshly loaded scene with its objects. Hooks of what it creates run after it returns.
using SceneBuilder = std::function<void(World&)>;

class Scene {
 public:
  explicit Scene(std::string name, bool keptAcrossLoads = false)
      : name_(std::move(name)), kept_(keptAcrossLoads) {}
  const std::string& name() const { return name_; }
  /// The scene that holds objects marked to survive scene loads.
  bool keptAcrossLoads() const { return kept_; }

 private:
  std::string name_;
  bool kept_;
};

}  // namespace engine
