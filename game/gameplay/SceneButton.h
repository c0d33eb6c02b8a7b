#pragma once
// Wires the Button on its object to operations chosen in the scene file: each click runs
// `onClick`'s calls in order. The scene's buttons reach GameManager this way.

#include "engine/core/Component.h"
#include "game/gameplay/SceneCall.h"

#include <vector>

class SceneButton : public engine::Component {
 public:
  std::vector<PersistentCall> onClick;

  /// Runs the calls, as a click would.
  void Click();

  void onCreate() override;
  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  void join(bool report);
  bool joined_ = false;
};
