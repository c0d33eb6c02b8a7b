#pragma once
// The scene's one fields manager: it knows the level's fields and their ground planes, counts
// worked tiles per field for each of the four field tasks, drives the gameplay controller's
// progress bar from those counts and moves the level to its next checkpoint when a field's task
// is complete. At level start the gameplay controller can ask it to present the first field as
// already ploughed, seeded, grown or harvested.
//
// A field is an object with a CreateField whose allTiles lists its tiles (each with a MainTile
// whose ParentID is the field's index in ActiveFields); its ground plane's descendants carry the
// kr_Surface meshes that show the worked state.
//
// Counting, for a field of N tiles: each counted tile raises the task's counter; the bar shows
// counter / (N - 1), so it is full after N - 1 tiles, and the N-th tile completes the task: the
// level moves on and the counter starts again from 0. Ploughing, spraying and harvesting set the
// bar before they check for completion, so the bar stays full after it; seeding checks first and
// then shows the emptied counter. The four counters are independent of each other and of what
// the current checkpoint asks for.
//
// Rules kept for fields the plain count cannot serve: a field of one tile shows a full bar for a
// counted tile and an empty one after seeding completes it (0 / 0 reads as empty); a tile whose
// ParentID names no field is reported and not counted. A whole-field operation on a scene without
// fields, or a field without tiles, does nothing.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <vector>

class CreateField;
class kr_Surface;

class FieldsManager : public engine::Component {
 public:
  /// Entry i is the field whose tiles have ParentID i.
  std::vector<engine::Ref<engine::Object>> ActiveFields;
  /// The fields' ground planes, in the same order.
  std::vector<engine::Ref<engine::Object>> ActiveFieldsPlanes;
  /// Worked-tile counters per field: ploughed, seeded, harvested, sprayed.
  std::vector<int> incrs;
  std::vector<int> incrs2;
  std::vector<int> incrs3;
  std::vector<int> incrs4;
  bool isFirstField = false;
  /// The ground surfaces gathered by the last whole-field colouring.
  std::vector<engine::Ref<kr_Surface>> WorkingFieldTexturers;
  int fieldIndex = 0;

  /// Counts a ploughed tile of field i; true when that completed the field.
  bool isPloughed(int i);
  /// Counts a seeded tile of field i.
  void isSeeded(int i);
  /// Counts a sprayed tile of field i; true when that completed the field.
  bool isSprayed(int i);
  /// Counts a harvested tile of field i; true when that completed the field.
  bool isHarvested(int i);

  /// The first field's ground shows ploughed (red channel); its tiles are not changed.
  void FullyPloughField();
  /// The first field's ground shows seeded (green channel); its tiles are not changed.
  void FullySeededField();
  /// Every tile of the first field holds a ripe crop.
  void FullyGrownField();
  /// Every tile of the first field shows stubble, and its ground is bare.
  void FullyHarvertedField();

  void onCreate() override;
  void describe(engine::Fields& f) override;

 private:
  /// The field's tile count N, or -1 (reported) when `i` names no field with a CreateField.
  int tileCount(int i);
  /// The counting shared by ploughing, spraying and harvesting.
  bool countTile(std::vector<int>& counter, int i);
  void showProgress(int counter, int tiles) const;
  void completeTask() const;
  void colourFirstField(const engine::Color& colour);
  /// The MainTile of each tile of the first field, in list order.
  template <class F>
  void forEachFirstFieldTile(F&& f);
};
