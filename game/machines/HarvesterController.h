#pragma once
// The machine controller of the combine harvester: the holder of its command hooks
// (MachineHooks), like the tractor's, and its own harvesting task.
//
// At creation it offers its work toggle (TaskCheckDelegate = MachineTask), its storage display
// (StorageAmountDelegate = showStorage, which shows nothing) and its horn; before its first frame
// it takes the vehicle and the animation controller on its object and hides its trail objects.
// MachineTask flips the task, sets "IsStart" (the header turns) and shows the trail objects (the
// worked-ground painters) exactly while it runs.
//
// The header trigger's relay calls Receiver for every collider it meets. While the task runs and
// the harvester drives forward (speed above 0), a field tile is harvested (an unripe one stays as
// it is), and its product becomes ProductName whether it was ripe or not; then, once the tank
// holds MaxUnitStorage, the harvester is full for good (isFilled) and "IsDrop" follows it
// (ControlActivity). Standing, reversing or with the task off it harvests nothing.
//
// The side trigger beside the unloading pipe calls ReceiverEnterSide and ReceiverExitSide: a
// trailer's "Trailler" collider coming alongside swings the pipe out ("IsDrop" true), leaving
// swings it back, whatever isFilled says.
//
// Every frame it burns the fuel of its tank through fuelDelegate while its throttle is not 0
// (BurnFuel), as the tractor does.
//
// The header also notes a trolley it meets (a Trolly on a "Trailler" collider or above it):
// isTrailer, and Trl for the trolley met last. Nothing here fills the tank: AmountStorage stays
// where the scene or another component puts it.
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

class Trolly;

class HarvesterController : public engine::Component, public MachineHooks, public ICallTarget {
 public:
  static constexpr const char* kIsStart = "IsStart";
  static constexpr const char* kIsDrop = "IsDrop";

  // Settings, configured on the template.
  engine::Ref<engine::AudioSource> Horn;
  /// Grain tank capacity.
  float MaxUnitStorage = 500;
  /// The grain-flow effect at the pipe's end; nothing here plays it.
  engine::Ref<engine::ParticleSystem> GraneEfect;
  /// The worked-ground trail objects, shown only while harvesting.
  engine::Ref<engine::Object> skider;
  engine::Ref<engine::Object> skider2;

  // State.
  /// Grain in the tank.
  float AmountStorage = 0;
  /// A trolley was met by the header.
  bool isTrailer = false;
  /// The tank is full; once set it stays set.
  bool isFilled = false;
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
  /// The storage display: shows nothing.
  void showStorage() {}

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  /// The AI driver's offer on entering a ripe field.
  void onTriggerEnter(engine::Collider& other) override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 private:
  void setDrop(bool out);

  engine::Ref<engine::Animator> anim;
  bool isClutivating = false;
  /// Cleared whenever the header passes a tile while harvesting; nothing reads it.
  bool isEmpty = true;
  engine::Ref<IVehicleInput> _Controller;
  /// The trolley the header met last.
  engine::Ref<Trolly> Trl;
};
