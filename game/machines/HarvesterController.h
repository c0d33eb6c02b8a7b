#pragma once
// The machine controller of the combine harvester: the holder of its command hooks
// (MachineHooks), like the tractor's, and its own harvesting task.
//
// At creation it offers its work toggle (TaskCheckDelegate = MachineTask), its storage display
// (StorageAmountDelegate = showStorage) and its horn; before its first frame
// it takes the vehicle and the animation controller on its object and hides its trail objects.
// MachineTask flips the task, sets "IsStart" (the header turns) and shows the trail objects (the
// worked-ground painters) exactly while it runs.
//
// The header trigger's relay calls Receiver for every collider it meets. While the task runs and
// the harvester drives forward (speed above 0), a field tile is harvested (an unripe one stays as
// it is), and its product becomes ProductName whether it was ripe or not. Each ripe tile cut adds
// YieldPerTile to the grain tank (AmountStorage, up to MaxUnitStorage) and names the tank's crop
// (TankProduct). A tank that is full, or that holds another crop, cuts nothing: the crop stands
// until the tank has been unloaded. Once the tank holds MaxUnitStorage the harvester is full
// (isFilled) and "IsDrop" follows it (ControlActivity). Standing, reversing or with the task off
// it harvests nothing.
//
// The side trigger beside the unloading pipe calls ReceiverEnterSide and ReceiverExitSide: a
// trailer's "Trailler" collider coming alongside swings the pipe out ("IsDrop" true), leaving
// swings it back, whatever isFilled says. While a carrier (ILoadCarrier: a trolley or a tipping
// trailer) stands there, every physics step pours up to UnloadSpeed units a second from the tank
// into it, with the grain effect (GraneEfect) on while grain flows; an emptied tank is no longer
// full (isFilled clears) and holds no crop. A carrier that is full or holds another product
// takes nothing, and the grain stays in the tank.
//
// The storage display (StorageAmountDelegate, showStorage) tells the tank's contents in the
// message panel.
//
// Every frame it burns the fuel of its tank through fuelDelegate while its throttle is not 0
// (BurnFuel), as the tractor does.
//
// The header also notes a trolley it meets (a Trolly on a "Trailler" collider or above it):
// isTrailer, and Trl for the trolley met last.
//
// Driving onto a field ("FieldTag", with a CreateField on it or above) that has a ripe tile
// while the AI is not driving offers the AI driver on the same object: its MeshTransfrom becomes
// that field and aIDelegate its StartAI (which then swaps the hook for StopAI and back).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/ProductNames.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/IVehicleInput.h"
#include "game/machines/MachineHooks.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class Object;
class ParticleSystem;
}  // namespace engine

class ILoadCarrier;
class Trolly;

class HarvesterController : public engine::Component, public MachineHooks, public ICallTarget {
 public:
  static constexpr const char* kIsStart = "IsStart";
  static constexpr const char* kIsDrop = "IsDrop";

  // Settings, configured on the template.
  engine::Ref<engine::AudioSource> Horn;
  /// Grain tank capacity.
  float MaxUnitStorage = 500;
  /// Grain a ripe tile yields.
  float YieldPerTile = 3;
  /// Grain poured into a carrier beside the pipe, in units a second.
  float UnloadSpeed = 50;
  /// The grain-flow effect at the pipe's end, on while grain flows into a carrier.
  engine::Ref<engine::ParticleSystem> GraneEfect;
  /// The worked-ground trail objects, shown only while harvesting.
  engine::Ref<engine::Object> skider;
  engine::Ref<engine::Object> skider2;

  // State.
  /// Grain in the tank.
  float AmountStorage = 0;
  /// A trolley was met by the header.
  bool isTrailer = false;
  /// The tank is full; cleared when it has been emptied into a carrier.
  bool isFilled = false;
  /// The crop in the tank; Null while it is empty.
  ::ProductNames TankProduct = ::ProductNames::Null;
  /// The product of the last tile the header passed while harvesting.
  ::ProductNames ProductName = ::ProductNames::Wheat;

  /// The harvesting work toggle: flips the task and returns its new state.
  bool MachineTask();
  /// "IsDrop" = isFilled.
  void ControlActivity();
  /// A header contact.
  void Receiver(engine::Collider& col);
  /// A contact entering the side trigger beside the pipe.
  void ReceiverEnterSide(engine::Collider& col);
  /// A contact leaving the side trigger.
  void ReceiverExitSide(engine::Collider& col);
  /// The storage display: the tank's contents in the message panel.
  void showStorage();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onPhysicsStep() override;
  /// The AI driver's offer on entering a ripe field.
  void onTriggerEnter(engine::Collider& other) override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 private:
  void setDrop(bool out);
  /// The tank has room for a tile of `product`.
  bool takes(::ProductNames product) const;
  /// One physics step of grain into the carrier under the pipe.
  void unload();

  engine::Ref<engine::Animator> anim;
  bool isClutivating = false;
  /// Cleared whenever the header passes a tile while harvesting; nothing reads it.
  bool isEmpty = true;
  engine::Ref<IVehicleInput> _Controller;
  /// The trolley the header met last.
  engine::Ref<Trolly> Trl;
  /// The carrier beside the pipe.
  engine::Ref<ILoadCarrier> underPipe_;
};
