#pragma once
// Turns SDL's events into the engine's, so the mouse and real touches share one pointer stream:
// the mouse is finger 0 (and moves only while its left button is held, as a finger would), real
// touches take the lowest free finger number from 1 up. SDL can also synthesise mouse events from
// touches and touches from the mouse; those duplicates are dropped here so nothing arrives twice.
// Game-controller axes arrive normalised (sticks -1..1, +1 right and up; triggers 0..1); with
// several pads, the one that moved last speaks, and one going away puts every axis at rest.
// Internal to the SDL platform; it is a class of its own so tests can feed it hand-made events.

#include "engine/platform/InputEvent.h"

#include <SDL.h>

#include <vector>

namespace engine {

class SdlEventTranslator {
 public:
  /// The window's size in screen points and its drawable size in pixels: pointer positions are
  /// reported in drawable pixels, the unit the renderer and the UI work in.
  void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  /// Appends what `event` means to the engine (often nothing). Window resizes are not handled
  /// here: the platform must query the new drawable size itself.
  void translate(const SDL_Event& event, std::vector<InputEvent>& out);

  static Key keyFromSdl(SDL_Keycode key);

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int number;
  };

  void translateMouse(const SDL_Event& event, std::vector<InputEvent>& out);
  void translateFinger(const SDL_Event& event, std::vector<InputEvent>& out);
  static void translatePadAxis(const SDL_ControllerAxisEvent& event, std::vector<InputEvent>& out);
  int claimFinger(SDL_TouchID touch, SDL_FingerID finger);
  const Finger* findFinger(SDL_TouchID touch, SDL_FingerID finger) const;
  void releaseFinger(SDL_TouchID touch, SDL_FingerID finger);

  float pointScaleX_ = 1, pointScaleY_ = 1;
  int pixelWidth_ = 1, pixelHeight_ = 1;
  bool mouseDown_ = false;
  std::vector<Finger> fingers_;
};

}  // namespace engine
