#pragma once
// One pointer event as UI handlers receive it. Fingers are numbered by the platform (the mouse is
// finger 0); positions are screen pixels from the top left.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string_view>

namespace engine {

class Object;

enum class PointerEventType : std::uint8_t { Down, Up, Click, BeginDrag, Drag, EndDrag };

std::string_view pointerEventName(PointerEventType type);

struct PointerEvent {
  int finger = 0;
  glm::vec2 position{0, 0};
  /// Movement since this finger's previous event.
  glm::vec2 delta{0, 0};
  /// Where the finger went down.
  glm::vec2 pressPosition{0, 0};
  /// The finger has moved past the drag threshold since it went down.
  bool dragging = false;
  /// Set by a handler to keep the event from the handlers after it and from ancestors.
  bool used = false;
  /// The element the event started at (the one first pressed); valid during the call only.
  Object* target = nullptr;

  void use() { used = true; }
};

}  // namespace engine
