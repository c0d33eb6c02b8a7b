#pragma once
// One entry of the level table: level n sits at index n - 1 of GameManager::levelProperties.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "game/gameplay/CheckPoint.h"

#include <string>
#include <vector>

struct LevelProperty {
  /// Time limit in seconds, counted from the OK of the description panel.
  int levelTime = 0;
  /// The level's own scene object; carried for the scene, read by no operation.
  engine::Ref<engine::Object> levelGameObject;
  /// Where the level's vehicle is placed (world position and Euler angles of this object).
  engine::Ref<engine::Object> startPostion;
  /// In the order they are reached.
  std::vector<CheckPoint> CheckPoints;
  /// Shown on the description panel and on the progress bar.
  std::string LevelDiscription;
  /// Index into GameManager::vehciles of the vehicle the player drives.
  int Player = 0;
  /// Pieces the level's tipping trailer may lose; one more fails the level.
  int CountRequire = 0;

  void describe(engine::Fields& f) {
    f("levelTime", levelTime);
    f("levelGameObject", levelGameObject);
    f("startPostion", startPostion);
    f("CheckPoints", CheckPoints);
    f("LevelDiscription", LevelDiscription);
    f("Player", Player);
    f("CountRequire", CountRequire);
  }
};
