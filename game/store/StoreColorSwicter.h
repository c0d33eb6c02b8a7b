#pragma once
// Shows, at its start, which element of a store category is selected: the mesh on its object
// takes the colour of the selected element (on its shared material, so everything drawn with
// that material changes), or, past the colours, the selected element's picture (on the mesh's
// own copy of its material). A selection past both, or a corrupt negative one, changes nothing.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/AssetRef.h"

#include <vector>

class StoreColorSwicter : public engine::Component {
 public:
  /// One picture (a PNG of the asset folder) per selectable element.
  std::vector<engine::AssetRef> textures;
  /// One colour per selectable element.
  std::vector<engine::Color> colors;
  /// The store category whose selection ("SelectedPlayer" followed by it) this follows.
  int CatagoryIndex = 0;

  void onStart() override;
  void describe(engine::Fields& f) override;
};
