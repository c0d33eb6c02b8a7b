#pragma once
// The Play button of the stand-in menu scene, until the level selection exists: it creates
// "CurrentLevel" and "UnlockLevel" (1) on a fresh store as the level selection does when first
// shown, and a click stores the level to play in "CurrentLevel" and loads "Gameplay".
//
// `level` 0 plays the highest unlocked level, so "next" on the complete panel, which returns to
// the menu, leads on to the level just unlocked; `lastLevel` is the last level of the gameplay
// scene's table, which the menu cannot see.

#include "engine/core/Component.h"

class MenuPlayButton : public engine::Component {
 public:
  /// The level to play; 0 for the highest unlocked one.
  int level = 0;
  int lastLevel = 20;

  /// The level a click would play now.
  int LevelToPlay() const;
  void Play();

  void onStart() override;
  void describe(engine::Fields& f) override;
};
