#include "engine/platform/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/platform/SdlEventTranslator.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace engine {
namespace {

bool gLive = false;

std::string glVersionText() {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "no version string";
}

#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

}  // namespace

SdlPlatform::SdlPlatform() : translator_(std::make_unique<SdlEventTranslator>()) {}

std::unique_ptr<SdlPlatform> SdlPlatform::create(const Options& options, std::string& error) {
  if (gLive) {
    error = "an SDL window is already open; only one platform may exist at a time";
    return nullptr;
  }
  // The translator makes the mouse finger 0 itself; SDL's own mouse<->touch synthesis would only
  // produce duplicates, and the override priority keeps environment variables from turning it on.
  SDL_SetHintWithPriority(SDL_HINT_MOUSE_TOUCH_EVENTS, "0", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_TOUCH_MOUSE_EVENTS, "0", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = "no display available: " + sdlError();
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  gLive = true;
  // A gamepad is a bonus: without one (or without the subsystem) the game plays by touch and keys.
  p->pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!p->pads_) logInfo("no gamepad support: {}", sdlError());
  // Browsers offer WebGL 2, which is OpenGL ES 3.0, and nothing else.
  const bool gles = options.gles || kBrowser;
  p->gles_ = gles;

  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Colours are handled as display values throughout; an sRGB framebuffer would convert twice.
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
  if (options.samples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.samples);
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  int width = options.width, height = options.height;
#ifdef __EMSCRIPTEN__
  // The page lays the canvas out over the whole browser window; the window takes its size in CSS
  // pixels, and with high DPI allowed SDL gives it the device's pixels behind them. A resizable
  // window follows the canvas when the browser window changes or the phone turns.
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS && cssWidth >= 1 &&
      cssHeight >= 1) {
    width = static_cast<int>(cssWidth);
    height = static_cast<int>(cssHeight);
  }
#endif
  p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
  if (!p->window_) {
    error = "cannot open a window: " + sdlError();
    return nullptr;
  }
  p->context_ = SDL_GL_CreateContext(p->window_);
  if (!p->context_) {
    error = fmt::format("cannot create an OpenGL {} context: {}", gles ? "ES 3.0" : "3.3 core", sdlError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(p->window_, p->context_);
  int version = glContextVersion();
  if (version < (gles ? 30 : 33) || glIsDesktop() == gles) {
    error = fmt::format("the OpenGL context is version {}.{} ({}), too old for the renderer", version / 10, version % 10,
                        glVersionText());
    return nullptr;
  }
  // In the browser, frames follow requestAnimationFrame, which is the page's vsync.
  if (!kBrowser) {
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
      logInfo("vsync unavailable: {}", sdlError());
    } else if (!options.vsync) {
      SDL_GL_SetSwapInterval(0);
    }
  }
  p->updateSizes();
  p->clockStart_ = SDL_GetPerformanceCounter();
  p->clockFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
  logInfo("window {}x{} pixels, {}", p->pixelWidth_, p->pixelHeight_, glVersionText());
  return p;
}

SdlPlatform::~SdlPlatform() {
  for (SDL_GameController* pad : openPads_) SDL_GameControllerClose(pad);
  if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  gLive = false;
}

void SdlPlatform::updateSizes() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  translator_->setSizes(w, h, pixelWidth_, pixelHeight_);
}

void SdlPlatform::pollEvents(std::vector<InputEvent>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      updateSizes();
      out.push_back({.type = InputEvent::Type::Resize, .width = pixelWidth_, .height = pixelHeight_});
      continue;
    }
    if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED) trackPad(event.cdevice);
    translator_->translate(event, out);
  }
}

void SdlPlatform::present() {
  SDL_GL_SwapWindow(window_);
#ifdef __EMSCRIPTEN__
  // The page measures its start-up to here and takes its loading message down.
  if (!presented_) EM_ASM({ if (Module.furrowFirstFrame) Module.furrowFirstFrame(); });
#endif
  presented_ = true;
}

void SdlPlatform::trackPad(const SDL_ControllerDeviceEvent& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // Added events carry the device index; SDL sends one for each pad present at start too.
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.which)) {
      openPads_.push_back(pad);
      logInfo("gamepad: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
    } else {
      logWarning("cannot open gamepad {}: {}", e.which, sdlError());
    }
    return;
  }
  // Removed events carry the instance id.
  std::erase_if(openPads_, [&](SDL_GameController* pad) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.which) return false;
    SDL_GameControllerClose(pad);
    return true;
  });
}


double SdlPlatform::seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) / clockFrequency_;
}

void SdlPlatform::openUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) logWarning("cannot open {}: {}", url, sdlError());
}

void SdlPlatform::syncData() {
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.furrowSyncSaves) Module.furrowSyncSaves(); });
#endif
}

}  // namespace engine
