#pragma once
// The tipping trailer: it carries a visible load, either a number of objects that show one by
// one (a Count load) or a heap that grows in height (a Scale load), fills it while it stands in a
// load station and empties it while it stands in a drop station, and reports each piece it loses
// through CounterAction. The gameplay controller spawns one for some checkpoints, points
// CounterAction at its lost-piece counter and, at level start, can show a load on it full.
//
// It hitches to a tractor with the jointed hitch and rolls on its own ray-cast wheels
// (IJointAble). At start-up, after the hitch's own, `speed` becomes 100 / MaxStorage fill per
// second (10 s from empty to full at the default 1000).
//
// Stations are triggers tagged "LoadStation" and "DropStation", met by the relay of the
// trailer's contact collider ("Trailler", whose TriggerDetector calls TriggerEnter and
// TriggerExit). One station routine runs per trailer while it is in any station: every physics
// step it fills when inside a load station and not full, then empties when inside a drop station
// and not empty, so standing in both at once does both in the same step. Leaving a station stops
// its part at once; leaving the last one stops the routine. A Count load shows carry object i
// exactly while i <= fill × the number of objects (the first one from fill 0 on); a Scale load's
// root takes the fill as its vertical scale. An emptied load's root is hidden, and filling shows
// it again.
//
// SetMaterial with a full load also marks the trailer not empty and puts a Count load's fill at
// 1: a pre-loaded trailer empties at a drop station, and a load station leaves it as it is
// rather than starting it again from one object.
//
// Bulk cargo poured in (ILoadCarrier, the harvester's grain) goes into the heap, the first
// Scale load: an empty trailer switches to it, one that holds the same product tops it up, and
// one that holds anything else takes nothing. The heap's fill is the load over MaxStorage, and
// emptying the trailer at a drop station, or taking the whole load out (a sale, the hopper),
// forgets the product.
//
// A carry object that fell off the trailer (a loose piece, MatTrigger, that left the load's root)
// is no longer shown or hidden by the load: it lies where it fell until it goes.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "engine/routines/Routine.h"
#include "game/cargo/ILoadCarrier.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/Delegates.h"
#include "game/machines/IJointAble.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class kr_Kipper : public IJointAble, public ILoadCarrier {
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

    /// Gathers the carry objects and shows the root.
    void Initialize();
    /// Shows every carry object; the fill stays as it is.
    void FullLoaded();
    /// Fills by `speed` × `elapsed` (the current step's length); true once full.
    bool Add(float speed, float elapsed);
    /// Empties by `speed` × `elapsed`; true once empty.
    bool Remove(float speed, float elapsed);
    /// Hides every carry object.
    void EmptyMat();
    void describe(engine::Fields& f);

   private:
    friend class kr_Kipper;
    void gather();
    /// Shows carry object i exactly while i <= value × the number of carry objects.
    void show();
    /// The carry object at `i` while it is still part of the load.
    engine::Object* carried(std::size_t i) const;
  };

  /// A load shown as a heap: the vertical scale of the root is the fill.
  struct ScaleMaterial : MaterialType {
    /// The root's local scale, taken by Initialize; its y is the fill 0..1.
    glm::vec3 scale{0};

    /// Takes the root's scale and shows the root.
    void Initialize();
    /// Puts the fill at 1.
    void FullLoaded();
    bool Add(float speed, float elapsed);
    bool Remove(float speed, float elapsed);
    /// Puts the fill at 0 and hides the root.
    void EmptyMat();
    void describe(engine::Fields& f);

   private:
    friend class kr_Kipper;
    void gather();
    void apply();
  };

  // Settings, configured on the trailer's template.
  std::vector<CountMaterial> countMaterials;
  std::vector<ScaleMaterial> scaleMaterials;
  /// Capacity in storage units.
  float MaxStorage = 1000;

  // State.
  /// Called for each lost piece; unset until the gameplay controller sets it.
  CommonDelgate CounterAction;
  /// Which array holds the current load, and its index there.
  typesEnum materialTypes = typesEnum::Scale;
  int matIndex = 0;
  bool IsEmpty = true;
  bool IsFull = false;
  bool isLoadStation = false;
  bool isDropStation = false;
  /// Fill per second, 100 / MaxStorage, set at start-up.
  float speed = 0;
  /// The station routine while it runs.
  engine::RoutineHandle updateCorrotine;
  /// The product of bulk cargo poured in; Null for a load of the scene's or a station's.
  ::ProductNames Product = ::ProductNames::Null;

  /// Selects the load `_index` of the kind `_materialTypes` and shows it, full when
  /// `isLoadTrolly` (then the trailer is no longer empty). An index the trailer does not have is
  /// a configuration error: it is logged and nothing changes.
  void SetMaterial(typesEnum _materialTypes, int _index, bool isLoadTrolly);
  /// The name of the current load.
  std::string GetMaterialName() const;
  /// Station contacts, from the relay of the trailer's contact collider.
  void TriggerEnter(engine::Collider& col);
  void TriggerExit(engine::Collider& col);
  /// Starts the station routine unless it runs, and keeps its handle.
  void UpdateCoCall();
  /// Reports one lost piece (scene events call it; the loose pieces' drop event does).
  void MaterialTriggerEvent();
  /// Fills the current load at `speed` for the current step's time (a physics step's length
  /// when called in one, as the station routine does): the trailer is no longer empty, and
  /// IsFull says whether the load is now full. Whatever fills a trailer calls it once a step.
  void Add();
  /// Empties the current load the same way: the trailer is no longer full, IsEmpty says whether
  /// the load is now empty, and an empty load's root is hidden.
  void Remove();

  float AddLoad(::ProductNames product, float amount) override;
  ::ProductNames LoadProduct() const override { return Product; }
  float LoadAmount() const override;
  float TakeLoad(float amount) override;

  void onStart() override;
  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
  void describe(engine::Fields& f) override;

 private:
  engine::Routine UpdateCo();
  /// Remove at `rate` of the load a second over `elapsed` seconds.
  void emptyBy(float rate, float elapsed);
  /// The current load is of `kind` and its index is in that array.
  bool holds(typesEnum kind) const;
  /// The current load, or null when it is of the other kind or its index is not in its array.
  CountMaterial* currentCount();
  ScaleMaterial* currentScale();
};
