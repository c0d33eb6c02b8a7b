#pragma once
// The intake of a storage point (the farm's hopper beside the silo): it notices a trailer driving
// into its trigger and whether the farm's stock of the hopper's product was empty at that moment.
// The trigger's relay calls Receiver and ReceiverExit with the other collider; only a trailer's
// contact collider, named "Trailler", counts.
//
// On entry the hopper takes the Trolly on that collider's object or its nearest ancestor with
// one (none for a tipping trailer, whose contact collider has the same name, so `trolley()` can
// be empty while `hasTrailer()` holds), marks a trailer in, and reads the stock of ProductName
// from the stock manager's MyStockAmount: 0 or less is empty. On exit of any "Trailler" the
// trailer is out, the trolley cleared and the grain effect stopped, whichever trailer left: the
// hopper follows one trailer at a time, the last that came in.
//
// Stocking: while a carrier (ILoadCarrier: a trolley or a tipping trailer) whose load is of
// ProductName stands still in the hopper, every physics step pours up to PourSpeed units a second
// of it into the farm's stock (AddtoMySilo(int(ProductName), amount)) with GraneEfect playing,
// and the stock is saved when the pour stops (the carrier empty, moving off or gone). A load of
// another kind stays on, and the player is told which kind the hopper takes, once a visit.
//
// Operations reached by relays: Receiver, ReceiverExit (ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/cargo/ILoadCarrier.h"
#include "game/cargo/Trolly.h"
#include "game/common/ProductNames.h"
#include "game/gameplay/SceneCall.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

class StockManager;

class StroageHopper : public engine::Component, public ICallTarget {
 public:
  // Settings, configured in the scene.
  /// The grain pouring into the hopper.
  engine::Ref<engine::ParticleSystem> GraneEfect;
  /// The product this hopper stores.
  ProductNames ProductName = ProductNames::Wheat;
  engine::Ref<StockManager> _stockManager;
  /// How fast a load pours into the stock, in units a second.
  float PourSpeed = 100;

  /// A trailer's contact collider came into the trigger.
  void Receiver(engine::Collider& col);
  /// A trailer's contact collider left it.
  void ReceiverExit(engine::Collider& col);

  /// A trailer stands in the hopper.
  bool hasTrailer() const { return isTrailer; }
  /// The farm had none of ProductName when the trailer came in.
  bool stockWasEmpty() const { return isEmpty; }
  /// The trolley in the hopper, or null (none in, or a tipping trailer).
  Trolly* trolley() const { return Trl.get(); }

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onStart() override;
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

 private:
  /// One physics step of the carrier's load into the stock; the units poured.
  float pour(ILoadCarrier& carrier, StockManager& stock);

  bool isTrailer = false;
  bool isEmpty = false;
  engine::Ref<Trolly> Trl;
  /// The carrier of the trailer in the hopper, whether grain flowed in the last step, and whether
  /// this visit's refusal has been told.
  engine::Ref<ILoadCarrier> carrier_;
  bool pouring_ = false;
  bool refused_ = false;
};
