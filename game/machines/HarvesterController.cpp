/*
 * Fills a grain tank from ripe field tiles and pours it out into a carrier beside the pipe. The
 * two sides meet in AmountStorage and TankProduct: Receiver raises the amount on header contacts,
 * unload lowers it on physics steps, and takes() keeps a second crop out of a tank that still
 * holds one. onCreate fills the hook slots, but the vehicle arrives in onStart, and until then
 * Receiver cuts nothing. The drop flag has two sources, a full tank and the side trigger, and the
 * later write wins.
 */
#include "game/machines/HarvesterController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "game/cargo/ILoadCarrier.h"
#include "game/cargo/Trolly.h"
#include "game/common/Notification.h"
#include "game/fields/CreateField.h"
#include "game/fields/MainTile.h"
#include "game/input/BurnFuel.h"
#include "game/machines/WorkEffects.h"
#include "game/world/kr_VehichleAI.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr const char* kTrailerCollider = "Trailler";
constexpr const char* kFieldTag = "FieldTag";

const CallTable<HarvesterController>& callTable() {
  static const CallTable<HarvesterController> table = [] {
    CallTable<HarvesterController> t;
    t.addCollider("Receiver", &HarvesterController::Receiver)
        .addCollider("ReceiverEnterSide", &HarvesterController::ReceiverEnterSide)
        .addCollider("ReceiverExitSide", &HarvesterController::ReceiverExitSide);
    return t;
  }();
  return table;
}

}  // namespace

void HarvesterController::onCreate() {
  taskCheckDelegate.set(*this, [this] { return MachineTask(); });
  storageAmountDelegate.set(*this, [this] { showStorage(); });
  horndelagete.set(*this, [this] {
    if (engine::AudioSource* horn = Horn.get()) horn->play();
  });
}

void HarvesterController::onStart() {
  _Controller.reset(getComponent<IVehicleInput>());
  anim.reset(getComponent<engine::Animator>());
  // isClutivating starts false, so both trails are hidden to match before the first toggle.
  ShowWhileWorking(skider, false);
  ShowWhileWorking(skider2, false);
}

void HarvesterController::onUpdate() { BurnFuel(fuelDelegate, _Controller.get()); }

void HarvesterController::onPhysicsStep() { unload(); }

bool HarvesterController::MachineTask() {
  isClutivating = !isClutivating;
  if (engine::Animator* a = anim.get()) a->setBool(kIsStart, isClutivating);
  ShowWhileWorking(skider, isClutivating);
  ShowWhileWorking(skider2, isClutivating);
  return isClutivating;
}

void HarvesterController::setDrop(bool out) {
  if (engine::Animator* a = anim.get()) a->setBool(kIsDrop, out);
}

void HarvesterController::ControlActivity() { setDrop(isFilled); }

void HarvesterController::Receiver(engine::Collider& col) {
  const IVehicleInput* vehicle = _Controller.get();
  const bool forward = vehicle && vehicle->speed() > 0;
  if (MainTile* tile = MainTile::OfPatch(col); tile && isClutivating && forward) {
    if (takes(tile->ProductNames)) {
      // Ripeness is read before Harvesting() so that the yield depends on the state in which the
      // header found the tile.
      const bool ripe = tile->isRiped;
      tile->Harvesting();
      if (ripe && tile->isHarvested) {
        // The last tile may count only in part: at 498 of 500 a yield of 3 would give 501, so the
        // tank stops at 500.
        AmountStorage = std::min(MaxUnitStorage, AmountStorage + YieldPerTile);
        TankProduct = tile->ProductNames;
      }
    }
    isEmpty = false;
    ProductName = tile->ProductNames;
    // This also runs for tiles that were not cut, so passing one with a full tank sets the drop
    // flag again.
    if (AmountStorage >= MaxUnitStorage) {
      isFilled = true;
      ControlActivity();
    }
  }
  if (col.object().name() != kTrailerCollider) return;
  if (Trolly* trolley = col.object().getComponentInParent<Trolly>()) {
    isTrailer = true;
    Trl.reset(trolley);
  }
}

// An empty tank accepts any crop, whatever TankProduct says; with 120 units of wheat aboard, corn
// is refused.
bool HarvesterController::takes(::ProductNames product) const {
  return AmountStorage < MaxUnitStorage && (AmountStorage <= 0 || product == TankProduct);
}

void HarvesterController::ReceiverEnterSide(engine::Collider& col) {
  if (col.object().name() != kTrailerCollider) return;
  setDrop(true);
  if (ILoadCarrier* carrier = col.object().getComponentInParent<ILoadCarrier>()) underPipe_.reset(carrier);
}

void HarvesterController::ReceiverExitSide(engine::Collider& col) {
  if (col.object().name() != kTrailerCollider) return;
  setDrop(false);
  // Only the carrier noted now is let go: if a second one came alongside later, the first one
  // leaving does not end the pouring.
  if (underPipe_ == col.object().getComponentInParent<ILoadCarrier>()) underPipe_.reset();
}

void HarvesterController::unload() {
  ILoadCarrier* carrier = underPipe_.get();
  float poured = 0;
  if (carrier && AmountStorage > 0) {
    // Scaled by the step time: 50 units a second over a 0.02 s step pours 1 unit, and with 0.4
    // left it pours 0.4.
    const float pour = std::min(AmountStorage, UnloadSpeed * time().deltaTime());
    poured = carrier->AddLoad(TankProduct, pour);
    // The last pour is the whole rest, so a carrier with room leaves the tank at exactly 0.
    AmountStorage = poured >= AmountStorage ? 0.f : AmountStorage - poured;
    if (AmountStorage == 0) {
      TankProduct = ::ProductNames::Null;
      isFilled = false;
    }
  }
  // Reached without a carrier too, when poured is still 0, so the effect stops once the carrier
  // leaves or takes nothing.
  KeepPlayingWhile(GraneEfect, poured > 0);
}

void HarvesterController::showStorage() {
  std::string note = fmt::format("Grain tank: {:.0f} of {:.0f}", AmountStorage, MaxUnitStorage);
  // The member ProductName hides the function of the same name, hence the leading ::.
  if (TankProduct != ::ProductNames::Null) note += fmt::format(" ({})", ::ProductName(TankProduct));
  Notification::Note(note);
}

void HarvesterController::onTriggerEnter(engine::Collider& other) {
  engine::Object& entered = other.object();
  if (entered.tag() != kFieldTag) return;
  const CreateField* field = entered.getComponentInParent<CreateField>();
  const IVehicleInput* vehicle = _Controller.get();
  if (!field || !field->Checkingforhorvestor() || !vehicle || vehicle->IsAIActive()) return;
  kr_VehichleAI* ai = getComponent<kr_VehichleAI>();
  if (!ai) return;
  // Set before the hook is offered, so StartAI finds its field. It is the tagged object itself,
  // even when CreateField sits on a parent.
  ai->MeshTransfrom = &entered;
  aIDelegate.set(*ai, [ai] { ai->StartAI(); });
}

void HarvesterController::describe(engine::Fields& f) {
  f("Horn", Horn);
  f("MaxUnitStorage", MaxUnitStorage);
  f("YieldPerTile", YieldPerTile);
  f("UnloadSpeed", UnloadSpeed);
  f("AmountStorage", AmountStorage);
  f("isTrailer", isTrailer);
  f("isFilled", isFilled);
  f("TankProduct", TankProduct);
  f("GraneEfect", GraneEfect);
  f("ProductName", ProductName);
  f("skider", skider);
  f("skider2", skider2);
}

bool HarvesterController::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool HarvesterController::HasCall(std::string_view operation) const { return callTable().has(operation); }
