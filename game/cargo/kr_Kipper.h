#pragma once
// The tipping trailer: it carries a visible load, either a number of objects that show one by
// one (a Count load) or a heap that grows in height (a Scale load), and it reports each piece it
// loses through CounterAction. The gameplay controller spawns one for some checkpoints, points
// CounterAction at its lost-piece counter and, at level start, can show a load on it full.
//
// It hitches to a tractor with the jointed hitch and rolls on its own ray-cast wheels
// (IJointAble). So far it offers what the level start uses; the stations and the filling and
// emptying come with the rest of the cargo carriers.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/Delegates.h"
#include "game/machines/IJointAble.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class kr_Kipper : public IJointAble {
 public:
  enum class typesEnum { Scale = 0, Count = 1 };

  /// What both load kinds share: a name and the root object of the load.
  struct MaterialType {
    std::string name;
    engine::Ref<engine::Object> parentTransfom;
    void describe(engine::Fields& f);
  };

  /// A load shown as a number of objects: the root's direct children.
  struct CountMaterial : MaterialType {
    /// Fill, 0..1.
    float value = 0;
    /// The root's direct children in child order, gathered by Initialize.
    std::vector<engine::Ref<engine::Object>> carryObjects;

    void Initialize();
    void FullLoaded();
    void describe(engine::Fields& f);
  };

  /// A load shown as a heap: the vertical scale of the root is the fill.
  struct ScaleMaterial : MaterialType {
    /// The root's local scale, taken by Initialize; its y is the fill 0..1.
    glm::vec3 scale{0};

    void Initialize();
    void FullLoaded();
    void describe(engine::Fields& f);
  };

  // Settings, configured on the trailer's template.
  std::vector<CountMaterial> countMaterials;
  std::vector<ScaleMaterial> scaleMaterials;
  /// Capacity in storage units.
  float MaxStorage = 1000;
  bool IsEmpty = true;
  bool IsFull = false;

  /// Called for each lost piece; unset until the gameplay controller sets it.
  CommonDelgate CounterAction;
  typesEnum materialTypes = typesEnum::Scale;
  int matIndex = 0;

  /// Selects the load `_index` of the kind `_materialTypes` and shows it, full when
  /// `isLoadTrolly`. IsEmpty and IsFull stay as they are. An index the trailer does not have is
  /// a configuration error: it is logged and nothing changes.
  void SetMaterial(typesEnum _materialTypes, int _index, bool isLoadTrolly);
  /// Reports one lost piece (scene events call it; the loose pieces' drop event does).
  void MaterialTriggerEvent();

  /// Scene events reach MaterialTriggerEvent by name, and the hitch's operations.
  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
  void describe(engine::Fields& f) override;
};
