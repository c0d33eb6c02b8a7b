#pragma once
// Everything one run of the game owns, built in dependency order and torn down in reverse: the
// platform (a window, or headless), the renderer, the settings store, the world and its
// subsystems, the asset folder with the component registry, and the scene files.

#include "app/EventPump.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AnimationSystem;
class AssetLibrary;
class AudioSystem;
class HeadlessPlatform;
class Input;
class PhysicsWorld;
class RenderSystem;
class Platform;
class Renderer;
class Settings;
class SettingsCommit;
class SqliteSettings;
class UiSystem;
class World;
}  // namespace engine

class Store;

namespace furrow {

class Session {
 public:
  struct Config {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::uint64_t seed = 1;
    int width = 1280;
    int height = 720;
  };

  /// Null, with `error` set, when the window or its GL context cannot be made.
  static std::unique_ptr<Session> create(const Config& config, std::string& error);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::World& world() { return *world_; }
  engine::Platform& platform() { return *platform_; }
  /// The headless platform, or null in a window.
  engine::HeadlessPlatform* headlessPlatform() { return headless_; }
  engine::Renderer& renderer() { return *renderer_; }
  engine::Settings& settings() { return *settings_; }
  engine::UiSystem& ui() { return *ui_; }
  engine::Input& input() { return *input_; }
  engine::AssetLibrary& assets() { return *assets_; }
  EventPump& events() { return *events_; }
  bool headless() const { return headless_ != nullptr; }

  /// One frame of `realSeconds`, shown on screen when there is a window.
  void frame(double realSeconds);
  /// Writes a PNG of the last frame; false (with the reason) when nothing was rendered.
  bool screenshot(const std::filesystem::path& file, std::string& error);
  /// Makes every stored write durable (quit, background).
  void flush();
  /// Ends the run as quitting does: the level's savers write while everything they save exists,
  /// the world goes, and the store commits. False when writes of this run could not be saved (the
  /// store logs what and why). Nothing runs after it but the destructor.
  bool close();
  /// Another running game holds the data folder, so this one saves nothing.
  bool dataFolderInUse() const;

 private:
  Session() = default;

  std::unique_ptr<engine::Platform> platform_;
  engine::HeadlessPlatform* headless_ = nullptr;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::Settings> settings_;
  engine::SqliteSettings* sqlite_ = nullptr;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<EventPump> events_;
  std::unique_ptr<engine::Input> input_;
  std::unique_ptr<engine::AssetLibrary> assets_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::UiSystem> ui_;
  std::unique_ptr<engine::AnimationSystem> animation_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<engine::SettingsCommit> commit_;
  bool closed_ = false;
};

}  // namespace furrow
