#pragma once
// The level-choice panel of the menu: it enables the buttons of the unlocked levels, marks the
// chosen one with the selector and stores the choice as "CurrentLevel", which the gameplay scene
// plays. Level n's button is LevelButtons[n - 1].
//
// It comes to life the first time its panel is shown in a menu visit: it then creates
// "CurrentLevel" and "UnlockLevel" (1) when absent, enables the buttons of levels 1 to
// "UnlockLevel" (switching on their first two children, the unlocked look), stores
// "CurrentLevel" = 1 and puts the selector beside the first button. Later showings in the same
// visit keep the last choice, so going on without pressing a level plays level 1 the first time.
//
// Levels past `levelCount`, the levels the gameplay scene has, stay locked however far the
// unlock counter has gone, so no button starts a level that does not exist.
//
// The selector sits 17 units left of its button's anchored place, at its own height.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
class Scrollbar;
}  // namespace engine

class LevelSelection : public engine::Component, public ICallTarget {
 public:
  static constexpr float kSelectorOffset = 17;

  // Settings, configured in the scene.
  std::vector<engine::Ref<engine::Button>> LevelButtons;
  engine::Ref<engine::RectTransform> Selector;
  engine::Ref<engine::Scrollbar> bar;
  /// How many levels the gameplay scene has.
  int levelCount = 20;

  /// A level button, with its 1-based level number: choose that level.
  void onClickLevel(int Level_No);
  /// The scroll buttons, with a step: scroll the list by it.
  void Slider(float value);

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onEnable() override;
  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  void placeSelector(int buttonIndex);
  bool createdKeys_ = false;
};
