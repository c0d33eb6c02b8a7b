/*
 * Every SDL event enters through translate, which chooses by type and appends zero or more engine
 * events to the caller's vector without clearing it. Pointer positions are scaled by what setSizes
 * last stored, so it has to run before the first pointer event and again after each resize. Two
 * pieces of state span calls: mouseDown_ for the mouse and fingers_ for touches. A press opens a
 * pointer, moves count only while it is open and a release closes it, so events must be fed in the
 * order they arrived.
 */
#include "engine/platform/SdlEventTranslator.h"

#include <algorithm>

namespace engine {

// SDL gives mouse positions in window points but touches as fractions of the window, so both a
// points-to-pixels ratio and the pixel size are kept. A window 1280 points wide with a 2560-pixel
// drawable gives pointScaleX_ = 2, and a click at x = 100 is reported at 200.
void SdlEventTranslator::setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
  // A window size of zero would divide by zero, so the scale falls back to 1.
  pointScaleX_ = windowWidth > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth) : 1.0f;
  pointScaleY_ = windowHeight > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight) : 1.0f;
}

void SdlEventTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.push_back({.type = InputEvent::Type::Quit});
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      out.push_back({.type = InputEvent::Type::Background});
      return;
    case SDL_WINDOWEVENT:
      // Losing focus is not going to the background, but a held mouse button will never report
      // its release to us, so the finger it stands for is lifted here.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
        // Clearing the flag also makes a release that does arrive later be dropped in
        // translateMouse, so the engine sees one PointerUp per press.
        mouseDown_ = false;
        out.push_back({.type = InputEvent::Type::PointerUp, .finger = 0});
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key gives a single KeyDown until its KeyUp.
      if (event.key.repeat) return;
      Key key = keyFromSdl(event.key.keysym.sym);
      if (key == Key::Unknown) return;
      out.push_back({.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, .key = key});
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      translateMouse(event, out);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      translateFinger(event, out);
      return;
    case SDL_CONTROLLERAXISMOTION:
      translatePadAxis(event.caxis, out);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad pulled out mid-turn would otherwise leave its last values held for good.
      for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) {
        // The cast relies on the axes being numbered from 0 up to Count without gaps. Which pad
        // left is not looked at: a stick held on another pad also reads 0 until its next motion
        // event.
        out.push_back({.type = InputEvent::Type::GamepadAxis, .pad = static_cast<GamepadAxis>(a), .value = 0});
      }
      return;
    default:
      return;
  }
}

void SdlEventTranslator::translateMouse(const SDL_Event& event, std::vector<InputEvent>& out) {
  if (event.type == SDL_MOUSEMOTION) {
    // Hovering produces nothing, because a finger that is not touching has no position to report.
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
    out.push_back({.type = InputEvent::Type::PointerMove,
                   .finger = 0,
                   .x = static_cast<float>(event.motion.x) * pointScaleX_,
                   .y = static_cast<float>(event.motion.y) * pointScaleY_});
    return;
  }
  const SDL_MouseButtonEvent& b = event.button;
  if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
  bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // Only a change of state passes: a second press while held, or a release after focus loss has
  // already lifted the finger, adds no event.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  out.push_back({.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                 .finger = 0,
                 .x = static_cast<float>(b.x) * pointScaleX_,
                 .y = static_cast<float>(b.y) * pointScaleY_});
}

// Touch positions are fractions from 0 to 1, so they are multiplied by the drawable size and not
// by the point scale: 0.5 on a 2560-pixel width gives 1280.
void SdlEventTranslator::translateFinger(const SDL_Event& event, std::vector<InputEvent>& out) {
  const SDL_TouchFingerEvent& t = event.tfinger;
  if (t.touchId == SDL_MOUSE_TOUCHID) return;
  InputEvent e;
  e.x = t.x * static_cast<float>(pixelWidth_);
  e.y = t.y * static_cast<float>(pixelHeight_);
  if (event.type == SDL_FINGERDOWN) {
    // A repeated down for a finger already tracked is ignored, which keeps one number per touch.
    if (findFinger(t.touchId, t.fingerId)) return;
    e.type = InputEvent::Type::PointerDown;
    e.finger = claimFinger(t.touchId, t.fingerId);
  } else {
    const Finger* f = findFinger(t.touchId, t.fingerId);
    // A move or release without a recorded down has no number to report under, so it is dropped.
    if (!f) return;
    // The number must be copied out before releaseFinger, which erases the entry f points to.
    e.finger = f->number;
    if (event.type == SDL_FINGERUP) {
      e.type = InputEvent::Type::PointerUp;
      releaseFinger(t.touchId, t.fingerId);
    } else {
      e.type = InputEvent::Type::PointerMove;
    }
  }
  out.push_back(e);
}

void SdlEventTranslator::translatePadAxis(const SDL_ControllerAxisEvent& e, std::vector<InputEvent>& out) {
  GamepadAxis axis;
  switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: axis = GamepadAxis::LeftX; break;
    case SDL_CONTROLLER_AXIS_LEFTY: axis = GamepadAxis::LeftY; break;
    case SDL_CONTROLLER_AXIS_RIGHTX: axis = GamepadAxis::RightX; break;
    case SDL_CONTROLLER_AXIS_RIGHTY: axis = GamepadAxis::RightY; break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: axis = GamepadAxis::TriggerLeft; break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: axis = GamepadAxis::TriggerRight; break;
    // Other axes are ignored; returning here also means axis is set whenever the code below reads
    // it.
    default: return;
  }
  // SDL's axis values run from -32768 to 32767, so the lowest one would divide to slightly under
  // -1 without the clamp. Clamping before the sign flip keeps a flipped stick within 1 as well.
  float value = std::max(static_cast<float>(e.value) / 32767.f, -1.f);
  // SDL reports the sticks' y growing downwards; the engine's axes read +1 up, as "Vertical" does.
  if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) value = -value;
  out.push_back({.type = InputEvent::Type::GamepadAxis, .pad = axis, .value = value});
}

int SdlEventTranslator::claimFinger(SDL_TouchID touch, SDL_FingerID finger) {
  // The search starts at 1 because 0 belongs to the mouse. With fingers 1 and 3 down, the next
  // touch gets 2, so numbers are reused as soon as they are released.
  int number = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.number == number; })) ++number;
  fingers_.push_back({touch, finger, number});
  return number;
}

// Both ids must match, as the finger id alone does not say which touch device it came from. The
// pointer aims into fingers_ and is good only until the next claim or release.
const SdlEventTranslator::Finger* SdlEventTranslator::findFinger(SDL_TouchID touch, SDL_FingerID finger) const {
  for (const Finger& f : fingers_) {
    if (f.touch == touch && f.finger == finger) return &f;
  }
  return nullptr;
}

void SdlEventTranslator::releaseFinger(SDL_TouchID touch, SDL_FingerID finger) {
  std::erase_if(fingers_, [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
}

// Letters, digits and function keys are mapped by distance from the first of their range, so Key
// must list each range in the same unbroken order as SDL. SDLK_c is 2 past SDLK_a and becomes
// Key::A + 2. Reordering Key would silently shift these results.
Key SdlEventTranslator::keyFromSdl(SDL_Keycode key) {
  auto offset = [](Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); };
  if (key >= SDLK_a && key <= SDLK_z) return offset(Key::A, key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return offset(Key::Num0, key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return offset(Key::F1, key - SDLK_F1);
  switch (key) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    default: return Key::Unknown;
  }
}

}  // namespace engine
