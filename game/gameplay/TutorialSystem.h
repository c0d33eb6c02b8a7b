#pragma once
// The first-time guide of the gameplay scene and its hints, shown in the message panel
// (Notification::Note).
//
// The guide runs on a gameplay start that finds no "TutorialSystem" record (its `_name`), which
// on a fresh store is the very first one; every start then writes the record, so later starts
// show no guide. The record decides only there: once started, the guide goes through its stages
// whatever the store holds. Stages 1 to 4 show a note whose action button (stageIncrement) moves
// on to the next stage; stage 5 closes the guide with a plain note; 6 to 8 are plain notes too:
//
//   stage  1: 1 s, entry 0 | 2: 2 s, entry 1 | 3: 5 s, entry 2 | 4: 3 s, entry 3  (with action)
//   stage  5: 1 s, entry 4 | 6: entry 10, 1 s | 7: 5 s, entry 11 | 8: entry 12, 1 s (plain)
//
// Waits are game time. Hints (Attachment): 1 entry 5, 2 entry 6, 3 entry 7, 4 entry 8, 5 entry 9;
// hint 2 also starts stage 7, whose note follows the hint's 5 s later. The scene's own events
// raise them through Hint, each the first time it happens in a scene: 1 the driven vehicle is
// within kNearDistance of an unhitched implement while nothing is hitched to it
// (LookForImplement), 2 a hitch, 3 the task button shown, 4 a field tile worked, 5 a piece lost
// from a trailer. A text the scene's AllText lacks is reported and its note left out.
//
// The one tutorial of the loaded scene is `instance`, set when it is created.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

#include <array>
#include <string>
#include <vector>

class TutorialSystem : public engine::Component {
 public:
  /// The hints, by the number Attachment takes.
  static constexpr int kNearImplement = 1;
  static constexpr int kHitched = 2;
  static constexpr int kTaskButton = 3;
  static constexpr int kTileWorked = 4;
  static constexpr int kPieceLost = 5;

  /// Metres from the driven vehicle within which an implement is near.
  static constexpr float kNearDistance = 8;
  /// Seconds between two looks for a near implement.
  static constexpr float kNearLookInterval = 0.5f;

  static inline engine::Ref<TutorialSystem> instance;

  // Settings.
  /// The record key whose presence says the guide has been started before.
  std::string _name = "TutorialSystem";
  /// The guide's and the hints' texts, entries 0 to 12.
  std::vector<std::string> AllText;

  // State.
  /// The guide's stage, 1 to 8.
  int Stage = 0;

  /// Stops the guide routine if it runs and starts it anew at Stage.
  void Start_Corrotine();
  /// The action of the guide's notes: the next stage.
  void stageIncrement();
  /// Writes Stage as the record under `_name`.
  void SaveStage();
  /// Shows hint `_attachmentID` (1 to 5); other numbers show nothing.
  void Attachment(int _attachmentID);
  engine::Routine GameTotuorial();

  /// Shows hint `id` the first time it is raised in this scene; later raises do nothing.
  void Hint(int id);
  /// Hint on the loaded scene's tutorial; nothing without one.
  static void Raise(int id);
  /// Raises the near-implement hint when the driven vehicle has nothing hitched and an
  /// unhitched implement is within kNearDistance of it. Runs every kNearLookInterval seconds
  /// until that hint has been shown.
  void LookForImplement();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void describe(engine::Fields& f) override;

 private:
  /// Entry `i` of AllText, or null (reported) when the scene has none.
  const std::string* text(int i) const;
  void note(int i);
  void noteWithAction(int i);

  engine::RoutineHandle guide_;
  std::array<bool, kPieceLost + 1> raised_{};
};
