#pragma once
// The on-screen side of the local advert service: while a rewarded request counts down, a panel
// covers the game with a "Sponsored" countdown and a close button (closing early grants
// nothing). It sits on the same object as the LocalAdService it shows.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace adverts {

class SponsoredPanel : public engine::Component {
 public:
  engine::Ref<engine::Object> panel;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Button> closeButton;

  void describe(engine::Fields& f) override;
  void onStart() override;
  void onUpdate() override;

 private:
  int shownSeconds_ = -1;
};

}  // namespace adverts
