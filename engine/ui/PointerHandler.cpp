/*
 * Turns an event kind into a call of the matching virtual hook.
 */
#include "engine/ui/PointerHandler.h"

namespace engine {

void PointerHandler::receive(PointerEventType type, PointerEvent& event) {
  // Neither `handles` nor `used` is checked here, so that is up to the caller.
  switch (type) {
    case PointerEventType::Down: onPointerDown(event); break;
    case PointerEventType::Up: onPointerUp(event); break;
    case PointerEventType::Click: onPointerClick(event); break;
    case PointerEventType::BeginDrag: onBeginDrag(event); break;
    case PointerEventType::Drag: onDrag(event); break;
    case PointerEventType::EndDrag: onEndDrag(event); break;
  }
}

}  // namespace engine
