#pragma once
// The desktop platform: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0, the
// profile phones and browsers have), its input events (gamepads included) and a monotonic clock. SDL keeps global
// state, so only one SdlPlatform may exist at a time.

#include "engine/platform/Platform.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct _SDL_GameController;
struct SDL_ControllerDeviceEvent;

namespace engine {

class SdlEventTranslator;

class SdlPlatform final : public Platform {
 public:
  struct Options {
    std::string title = "Furrow";
    /// Window size in screen points; landscape, as the game is laid out.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    /// Ask for OpenGL ES 3.0 instead of desktop OpenGL 3.3 core.
    bool gles = false;
    /// Multisample anti-aliasing samples; 0 for none.
    int samples = 0;
  };

  /// Opens the window and makes its GL context current. On failure returns null and sets `error`
  /// to a sentence naming the cause (for example, no display is available).
  static std::unique_ptr<SdlPlatform> create(const Options& options, std::string& error);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool hasWindow() const override { return true; }
  /// The drawable size in pixels (larger than the window's size in points on high-density screens).
  int width() const override { return pixelWidth_; }
  int height() const override { return pixelHeight_; }
  void pollEvents(std::vector<InputEvent>& out) override;
  void present() override;
  double seconds() const override;
  void openUrl(const std::string& url) override;
  /// In the browser, copies the data folder to IndexedDB (the page's furrowSyncSaves).
  void syncData() override;

  bool isGles() const { return gles_; }

 private:
  SdlPlatform();
  void updateSizes();
  /// Opens a gamepad as it arrives and closes it as it goes, so its axes report.
  void trackPad(const SDL_ControllerDeviceEvent& event);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<SdlEventTranslator> translator_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool gles_ = false;
  bool presented_ = false;
  bool pads_ = false;
  std::vector<_SDL_GameController*> openPads_;
  unsigned long long clockStart_ = 0;
  double clockFrequency_ = 1;
};

}  // namespace engine
