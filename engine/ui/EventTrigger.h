#pragma once
// A list of pointer-event entries, each a kind of event and a hook to run for it. Handlers decide
// for themselves whether to mark the event used; entries after one that did are skipped. Only
// the kinds it has entries for stop at it, so a trigger for drags alone lets clicks pass on to
// its ancestors.

#include "engine/core/Component.h"
#include "engine/core/Hook.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace engine {

class EventTrigger : public Component, public PointerHandler {
 public:
  using Callback = Hook<void(PointerEvent&)>;
  struct Entry {
    PointerEventType type;
    Callback callback;
  };

  /// Run in order for each event of their kind.
  std::vector<Entry> entries;

  /// Appends an entry and returns its hook to join callables to (valid until the next add).
  Callback& add(PointerEventType type);

  bool handles(PointerEventType type) const override;
  void onPointerDown(PointerEvent& e) override { run(PointerEventType::Down, e); }
  void onPointerUp(PointerEvent& e) override { run(PointerEventType::Up, e); }
  void onPointerClick(PointerEvent& e) override { run(PointerEventType::Click, e); }
  void onBeginDrag(PointerEvent& e) override { run(PointerEventType::BeginDrag, e); }
  void onDrag(PointerEvent& e) override { run(PointerEventType::Drag, e); }
  void onEndDrag(PointerEvent& e) override { run(PointerEventType::EndDrag, e); }

 private:
  void run(PointerEventType type, PointerEvent& e);
};

}  // namespace engine
