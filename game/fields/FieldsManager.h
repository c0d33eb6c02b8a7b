#pragma once
// The scene's one fields manager: it knows the level's fields and their ground planes. At level
// start the gameplay controller can ask it to present the first field as already ploughed,
// seeded, grown or harvested. (Counting worked tiles, the progress bar and moving the level on
// when a field's task is complete come with the rest of the fields.)
//
// A field is an object with a CreateField whose allTiles lists its tiles (each with a MainTile);
// its ground plane's descendants carry the kr_Surface meshes that show the worked state. A
// whole-field operation on a scene without fields, or a field without tiles, does nothing.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <vector>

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
  void colourFirstField(const engine::Color& colour);
  /// The MainTile of each tile of the first field, in list order.
  template <class F>
  void forEachFirstFieldTile(F&& f);
};
