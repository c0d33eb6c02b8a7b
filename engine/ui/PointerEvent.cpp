/*
 * Maps pointer event kinds to fixed, readable labels.
 */
#include "engine/ui/PointerEvent.h"

namespace engine {

std::string_view pointerEventName(PointerEventType type) {
  switch (type) {
    case PointerEventType::Down: return "pointer down";
    case PointerEventType::Up: return "pointer up";
    case PointerEventType::Click: return "click";
    case PointerEventType::BeginDrag: return "begin drag";
    case PointerEventType::Drag: return "drag";
    case PointerEventType::EndDrag: return "end drag";
  }
  // The switch has no default, so a value cast from outside the enum ends here.
  return "unknown pointer event";
}

}  // namespace engine
