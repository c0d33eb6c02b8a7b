#pragma once
// Keeps one scene object's world pose between runs: before its first frame it puts the object
// where its record says (a saver whose `ID` has no record, or an unreadable one, leaves the scene
// pose alone), and SaveData stores the pose now, as {"position": {...}, "rotation": {...}}.
// SaveData is joined to the gameplay controller's SaveDataDelegate, so the pose is written
// whenever the level saves, and offered to scene buttons.

#include "engine/core/Component.h"
#include "game/gameplay/SceneCall.h"

#include <string>

class SaveEntity : public engine::Component, public ICallTarget {
 public:
  /// The key of the record, set per object in the scene.
  std::string ID;

  void SaveData();

  void onStart() override;
  void describe(engine::Fields& f) override;
  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
};
