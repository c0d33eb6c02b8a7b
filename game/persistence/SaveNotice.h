#pragma once
// "Progress cannot be saved: <reason>": a line the player sees over every scene, menu and
// gameplay alike, while the settings store says its writes do not reach storage (a read-only or
// full disk, another running game on the same data folder...). It shows the store's own reason
// and goes as soon as saving works again.
//
// The app spawns it once from its template and keeps it across scene loads, so no scene file has
// to carry it; it sits at the bottom of the screen between the steering and the pedals, clear of
// every control of the menu and the HUD, and takes no touches.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

class SaveNotice : public engine::Component {
 public:
  static constexpr std::string_view kPrefix = "Progress cannot be saved: ";

  /// Active exactly while there is something to say.
  engine::Ref<engine::Object> panel;
  /// Gets the prefix and the reason.
  engine::Ref<engine::Text> message;

  void onStart() override { refresh(); }
  void onUpdate() override { refresh(); }
  void describe(engine::Fields& f) override;

 private:
  void refresh();

  std::string shown_;
};
