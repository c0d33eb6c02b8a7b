#include "app/bot/LevelBot.h"

#include "app/Session.h"
#include "app/bot/CoverPattern.h"
#include "app/bot/NavGrid.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/persist/Settings.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/cargo/TriggerDetector.h"
#include "game/fields/CreateField.h"
#include "game/fields/FieldsManager.h"
#include "game/fields/MainTile.h"
#include "game/gameplay/FuelGauge.h"
#include "game/gameplay/GameManager.h"
#include "game/input/DrivableVehicle.h"
#include "game/input/FuelSystem.h"
#include "game/machines/AttachmentPoint.h"
#include "game/machines/DiskCultivator.h"
#include "game/machines/FixedAttach.h"
#include "game/machines/HarvesterController.h"
#include "game/machines/IJointAble.h"
#include "game/machines/kr_Cultivator.h"
#include "game/machines/kr_Seeder.h"
#include "game/machines/kr_SprayMachine.h"
#include "game/persistence/StoredKeys.h"
#include "game/world/kr_VehichleAI.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace furrow {
namespace {

// Frames of exactly this much game time, as every headless run takes.
constexpr double kFrame = 1.0 / 60.0;
// The most levels the unlock counter ever reaches.
constexpr int kLastUnlock = 20;
// Metres per second: towing a load, driving alone, working a field, backing onto a hitch.
constexpr float kHaulSpeed = 3.2f;
constexpr float kRoadSpeed = 5.5f;
constexpr float kWorkSpeed = 3.4f;
constexpr float kHitchSpeed = 0.9f;
// Grid cells of the route planner, metres.
constexpr float kCell = 1;
// How long the vehicle may stand while the bot asks it to move before it counts as stuck.
constexpr double kStuckSeconds = 6;
// Plans a checkpoint may take after the first, each from where the last one stuck.
constexpr int kTries = 6;

glm::vec2 xz(const glm::vec3& v) { return {v.x, v.z}; }

bool active(const engine::Ref<engine::Object>& object) {
  const engine::Object* o = object.get();
  return o && o->activeInHierarchy();
}

// Whether a collider belongs to `root`'s tree.
bool within(const engine::Object& object, const engine::Object* root) {
  return root && object.transform().isChildOf(root->transform());
}

// The length of a route along its legs.
float routeLength(const std::vector<glm::vec2>& route) {
  float length = 0;
  for (std::size_t i = 1; i < route.size(); ++i) length += glm::length(route[i] - route[i - 1]);
  return length;
}

// Which operation a trigger's entries are wired to tells what it is: the water's reach the
// controller's WaterTriggerEnter, a gas station's zone the fuel gauge's StationEnter.
bool entersCall(const engine::Collider& collider, std::string_view operation) {
  const auto* detector = collider.object().getComponent<TriggerDetector>();
  if (!detector) return false;
  return std::any_of(detector->Enter.begin(), detector->Enter.end(),
                     [&](const auto& call) { return call.operation == operation; });
}

bool isWater(const engine::Collider& collider) { return entersCall(collider, "WaterTriggerEnter"); }

// The middle of an object's solid parts (a trailer's bed, an implement's frame), leaving out the
// loose pieces it carries; its own position when it has none.
glm::vec2 bodyCentre(const engine::Object& object) {
  glm::vec2 sum(0);
  int n = 0;
  for (engine::Collider* c : object.getComponentsInChildren<engine::Collider>()) {
    if (c->isTrigger || c->object().tag() == "material") continue;
    sum += xz(c->object().transform().transformPoint(c->center));
    ++n;
  }
  return n ? sum / static_cast<float>(n) : xz(object.transform().position());
}

// The worked-ground trail each machine shows exactly while its work runs.
bool showsWork(const engine::Object& machine) {
  if (auto* m = machine.getComponent<HarvesterController>()) return active(m->skider);
  if (auto* m = machine.getComponent<kr_Cultivator>()) return active(m->skider);
  if (auto* m = machine.getComponent<kr_Seeder>()) return active(m->skider);
  if (auto* m = machine.getComponent<kr_SprayMachine>()) return active(m->skider);
  if (auto* m = machine.getComponent<DiskCultivator>()) return !m->Skiders.empty() && active(m->Skiders.front());
  return false;
}

}  // namespace

struct LevelBot::Drive {
  float speed = kRoadSpeed;
  bool reverse = false;
  /// Slow to a stop at the path's end rather than run on at speed.
  bool stopAtEnd = true;
  /// Game seconds this leg may take at most.
  double limit = 240;
  /// Breaks off when the tank runs low (not on the way to the station itself).
  bool watchFuel = true;
};

LevelBot::LevelBot(Session& session, int level) : session_(session), level_(level) {}

LevelBot::~LevelBot() {
  session_.input().releaseAxis("Vertical");
  session_.input().releaseAxis("Horizontal");
}

std::string LevelBot::describe(const Result& r) {
  if (r.won) {
    return fmt::format("level {}: won in {:.1f} s of {}, reward {}, {}", r.level, r.seconds, r.limit, r.reward, r.reason);
  }
  return fmt::format("level {}: failed after {:.1f} s of {}, reward {}: {}", r.level, r.seconds, r.limit, r.reward,
                     r.reason);
}

void LevelBot::prepareStore() {
  // What the menu leaves when this level is picked: the level and an unlock that lets it be
  // picked, day light, and the weather (sunny, the menu's class-level default).
  engine::Settings& s = session_.settings();
  StoredKeys::CurrentLevel().set(s, level_);
  if (StoredKeys::UnlockLevel().get(s) < level_) StoredKeys::UnlockLevel().set(s, level_);
  StoredKeys::DayAndNight().set(s, 1);
}

bool LevelBot::loadLevel(std::string& problem) {
  engine::World& world = session_.world();
  const auto loads = world.sceneLoadCount();
  world.loadScene("Gameplay");
  for (int i = 0; i < 600 && (world.sceneLoadCount() == loads || !GameManager::instance.get()); ++i) step();
  if (!GameManager::instance.get()) {
    problem = "the gameplay scene did not start";
    return false;
  }
  step();
  engine::Object* description = manager().levelDescriptionPanel.get();
  engine::Transform* ok = description ? description->transform().find("OK") : nullptr;
  if (!ok || !pressButton(&ok->object())) {
    problem = "the description panel has no OK button to press";
    return false;
  }
  startTime_ = world.time().time();
  for (engine::Collider* c : world.findAll<engine::Collider>()) {
    if (c->isTrigger && entersCall(*c, "StationEnter")) stations_.emplace_back(&c->object());
  }
  // The driven vehicle's wheelbase and steering lock, for the pursuit.
  if (auto* vehicle = driven() ? driven()->getComponent<DrivableVehicle>() : nullptr) {
    float front = -std::numeric_limits<float>::infinity(), rear = 0;
    int rears = 0;
    for (const auto& w : vehicle->wheels) {
      if (w.steers) front = std::max(front, w.position.z);
      else rear += w.position.z, ++rears;
    }
    rearAxleZ_ = rears ? rear / static_cast<float>(rears) : 0;
    if (std::isfinite(front)) geometry_.wheelbase = std::max(0.5f, front - rearAxleZ_);
    geometry_.maxSteerDegrees = vehicle->maxSteerAngle;
  }
  return true;
}

GameManager& LevelBot::manager() const { return *GameManager::instance.get(); }

engine::Object* LevelBot::driven() const {
  IVehicleInput* vehicle = GameManager::instance.get() ? manager().ActivePlayer.get() : nullptr;
  return vehicle ? &vehicle->game_Object() : nullptr;
}

void LevelBot::step() {
  session_.frame(kFrame);
  closeHints();
}

bool LevelBot::pressButton(engine::Object* button) {
  return button && button->activeInHierarchy() && session_.ui().press(*button);
}

void LevelBot::closeHints() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !active(gm->Notificationpanel)) return;
  if (engine::Transform* close = gm->Notificationpanel->transform().find("Frame/Buttons/Close")) {
    pressButton(&close->object());
  }
}

bool LevelBot::levelOver() const {
  GameManager* gm = GameManager::instance.get();
  return !gm || active(gm->levelCompletePanel) || active(gm->levelFailedPanel);
}

std::string LevelBot::failureReason() const {
  GameManager& gm = manager();
  // What the failed panel tells the player, when the scene gives it a text for the cause.
  if (const engine::Text* shown = gm.failedReason.get(); shown && !shown->text.empty()) return shown->text;
  if (gm.matCounter > gm.leveldata.CountRequire) return "too many pieces lost";
  if (session_.world().time().time() - startTime_ >= gm.leveldata.levelTime - 0.5) return "time ran out";
  return "the vehicle went into the water";
}

glm::vec2 LevelBot::flat(engine::Object& object) const { return xz(object.transform().position()); }

glm::vec2 LevelBot::heading(engine::Object& object) const {
  const glm::vec2 f = xz(object.transform().forward());
  return glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec2(0, 1);
}

glm::vec2 LevelBot::rearAxle() const {
  return xz(driven()->transform().transformPoint({0, 0, rearAxleZ_}));
}

float LevelBot::speed() const {
  IVehicleInput* vehicle = manager().ActivePlayer.get();
  return vehicle ? vehicle->speed() : 0;
}

engine::Object* LevelBot::implementNear(glm::vec2 near) const {
  engine::Object* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  auto consider = [&](engine::Object& o, bool attached) {
    const float d = glm::length(flat(o) - near);
    if (!attached && d < bestDistance) bestDistance = d, best = &o;
  };
  for (IJointAble* j : session_.world().findAll<IJointAble>()) consider(j->object(), j->isAttached);
  for (FixedAttach* f : session_.world().findAll<FixedAttach>()) consider(f->object(), f->isAttached);
  return best;
}

engine::Object* LevelBot::hitched() const {
  // Only what hangs on the driven vehicle: other drivers (the harvester's unloading tractor)
  // tow trailers of their own, and those are not the bot's to steer round or work with. A
  // mounted implement rides in the vehicle's tree; a towed one is held by the vehicle's points.
  const engine::Object* vehicle = driven();
  for (IJointAble* j : session_.world().findAll<IJointAble>()) {
    const auto& points = j->OthervehicleAttachmentPoint;
    const AttachmentPoint* root = points.size() > 1 ? points[1].get() : nullptr;
    if (j->isAttached && root && within(root->object(), vehicle)) return &j->object();
  }
  for (FixedAttach* f : session_.world().findAll<FixedAttach>()) {
    if (f->isAttached && within(f->object(), vehicle)) return &f->object();
  }
  return nullptr;
}

NavGrid LevelBot::obstacles(float clearance, const engine::Object* ignore) const {
  struct Block {
    glm::vec2 centre, half;
    float yaw;
    bool round;
  };
  std::vector<Block> blocks;
  glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  engine::Object* self = driven();
  engine::Object* tow = hitched();
  for (engine::Collider* c : session_.world().findAll<engine::Collider>()) {
    if (!c->isActiveAndEnabled()) continue;
    engine::Object& o = c->object();
    if (within(o, self) || within(o, tow) || within(o, ignore)) continue;
    const bool water = c->isTrigger && isWater(*c);
    if (c->isTrigger && !water) continue;
    if (o.tag() == "material") continue;  // loose pieces are pushed aside, not driven round
    const engine::ShapeDesc shape = c->shape();
    const glm::vec3 scale = o.transform().lossyScale();
    const glm::vec3 centre = o.transform().transformPoint(c->center);
    glm::vec3 size = shape.size * glm::abs(scale);
    if (shape.kind == engine::ShapeDesc::Kind::Box) {
      // The ground itself and flat things on it are driven over; anything above the cab too.
      const float bottom = centre.y - size.y / 2, top = centre.y + size.y / 2;
      if (!water && (top < 0.2f || bottom > 3.5f)) continue;
      if (!water && size.x > 150 && size.z > 150) continue;
      blocks.push_back({xz(centre), glm::vec2(size.x, size.z) / 2.0f, o.transform().eulerAngles().y, false});
    } else if (shape.kind == engine::ShapeDesc::Kind::Mesh) {
      continue;  // ground meshes
    } else if (shape.kind != engine::ShapeDesc::Kind::Sphere && shape.axis != 1) {
      // A cylinder or capsule lying down (a bale on its side): its footprint is a rectangle.
      const float radius = shape.size.x * std::fabs(scale.y), length = shape.size.y * std::fabs(scale[shape.axis]);
      const glm::vec2 half = shape.axis == 0 ? glm::vec2(length / 2, radius) : glm::vec2(radius, length / 2);
      blocks.push_back({xz(centre), half, o.transform().eulerAngles().y, false});
    } else {
      blocks.push_back({xz(centre), glm::vec2(shape.size.x * std::max(std::fabs(scale.x), std::fabs(scale.z))), 0, true});
    }
    const float reach = glm::length(blocks.back().half);
    lo = glm::min(lo, blocks.back().centre - reach);
    hi = glm::max(hi, blocks.back().centre + reach);
  }
  if (self) {
    lo = glm::min(lo, flat(*self));
    hi = glm::max(hi, flat(*self));
  }
  if (!std::isfinite(lo.x)) lo = hi = glm::vec2(0);
  NavGrid grid(lo - 40.0f, hi + 40.0f, kCell);
  for (const Block& b : blocks) {
    if (b.round) grid.blockCircle(b.centre, b.half.x + clearance);
    else grid.blockBox(b.centre, b.half + clearance, b.yaw);
  }
  return grid;
}

void LevelBot::hold(float vertical, float horizontal) {
  session_.input().holdAxis("Vertical", std::clamp(vertical, -1.0f, 1.0f));
  session_.input().holdAxis("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
}

void LevelBot::stop() {
  for (int i = 0; i < 600 && !levelOver(); ++i) {
    const float v = speed();
    if (std::fabs(v) < 0.15f) break;
    // The pedal against the motion brakes; with the vehicle nearly at rest it would drive.
    hold(v > 0 ? -1.0f : 1.0f, 0);
    step();
  }
  hold(0, 0);
  for (int i = 0; i < 20 && !levelOver(); ++i) step();
}

LevelBot::Outcome LevelBot::follow(const std::vector<glm::vec2>& path, const Drive& drive,
                                   const std::function<bool()>& done) {
  PurePursuit pursuit(path);
  const double started = session_.world().time().time();
  // The way to the pumps, planned once a leg and lengthened by how far the leg has gone since.
  const glm::vec2 legStart = driven() ? rearAxle() : glm::vec2(0);
  const float stationWay = drive.watchFuel && !drive.reverse && driven() ? wayToStation() : -1;
  double lastMoved = started;
  while (true) {
    if (levelOver()) return Outcome::LevelOver;
    if (done && done()) return Outcome::Done;
    const double now = session_.world().time().time();
    if (now - started > drive.limit) return Outcome::TimedOut;
    engine::Object* vehicle = driven();
    if (!vehicle) return Outcome::LevelOver;
    const glm::vec2 at = rearAxle();
    const float left = pursuit.remaining(at);
    if (stationWay >= 0 && fuelLow(left / drive.speed, stationWay + glm::length(at - legStart))) return Outcome::LowFuel;
    if (left < (drive.reverse ? 0.3f : 0.8f)) return Outcome::Done;

    const float v = speed();
    const float ahead = drive.reverse ? -v : v;
    const float lookahead = drive.reverse ? 3.0f : std::clamp(2.5f + 0.7f * ahead, 3.0f, 8.0f);
    const float steer = pursuit.steer(at, heading(*vehicle), drive.reverse, lookahead, geometry_);
    float target = drive.speed * (1.0f - 0.55f * std::fabs(steer));
    if (drive.stopAtEnd) target = std::min(target, std::sqrt(2.0f * 0.8f * left) + 0.3f);
    target = std::max(target, 0.5f);
    // Pedal by the speed error; the opposite pedal brakes, as a player's would.
    float pedal = std::clamp((target - ahead) * 0.9f, -1.0f, 1.0f);
    if (ahead < target * 0.5f) pedal = std::max(pedal, 0.6f);
    hold(drive.reverse ? -pedal : pedal, steer);
    step();

    if (std::fabs(v) > 0.3f) lastMoved = session_.world().time().time();
    if (session_.world().time().time() - lastMoved > kStuckSeconds) return Outcome::Stuck;
  }
}

LevelBot::Outcome LevelBot::hitch(engine::Object& implement) {
  engine::Object* vehicle = driven();
  if (!vehicle) return Outcome::LevelOver;
  // Where the implement's hitch point is and which way its drawbar points: from the middle of
  // its body out to the hitch point.
  glm::vec2 hitchPoint = flat(implement);
  if (auto* j = implement.getComponent<IJointAble>(); j && j->attachmentPoint.get()) hitchPoint = flat(*j->attachmentPoint);
  if (auto* f = implement.getComponent<FixedAttach>(); f && f->attachmentPoint.get()) hitchPoint = flat(*f->attachmentPoint);
  glm::vec2 out = hitchPoint - bodyCentre(implement);
  out = glm::length(out) > 0.2f ? glm::normalize(out) : heading(implement);

  // How far the tractor's own hook sits behind its rear axle.
  float hookBehind = 1.2f;
  for (engine::Collider* c : vehicle->getComponentsInChildren<engine::Collider>()) {
    if (c->object().tag() == "Huk") {
      hookBehind = -vehicle->transform().inverseTransformPoint(c->object().transform().position()).z + rearAxleZ_;
    }
  }
  auto onLine = [&](float d) { return hitchPoint + out * (hookBehind + d); };
  auto attached = [&] {
    auto* j = implement.getComponent<IJointAble>();
    auto* f = implement.getComponent<FixedAttach>();
    return (j && j->isAttached) || (f && f->isAttached);
  };

  // Lined up in front of the hitch already: back straight onto it. Otherwise drive round to a
  // point well in front of it, facing away, and back from there.
  const glm::vec2 rel = rearAxle() - hitchPoint;
  const float along = glm::dot(rel, out), across = std::fabs(rel.x * out.y - rel.y * out.x);
  const bool lined = glm::dot(heading(*vehicle), out) > 0.97f && across < 0.5f && along > hookBehind - 0.5f;
  if (!lined) {
    NavGrid grid = obstacles(clearance(), nullptr);
    // The straight run-up in front of the drawbar: as long as the ground there is free, up to
    // 18 m, so the tractor is straight before it backs.
    const NavGrid lane = obstacles(1.2f, &implement);
    float runUp = 18;
    while (runUp > 8 && !lane.clear(onLine(1), onLine(runUp))) runUp -= 1;
    std::vector<glm::vec2> route = grid.route(rearAxle(), onLine(runUp / 3));
    if (route.empty()) route = {rearAxle(), onLine(runUp / 3)};
    route.push_back(onLine(runUp));
    Drive toFront{.speed = kRoadSpeed, .stopAtEnd = true};
    if (Outcome o = follow(route, toFront, nullptr); o == Outcome::LevelOver || o == Outcome::LowFuel) return o;
    stop();
  }
  Drive back{.speed = kHitchSpeed, .reverse = true, .stopAtEnd = false, .limit = 60};
  Outcome o = follow({rearAxle(), onLine(0), onLine(-2)}, back, attached);
  stop();
  if (o == Outcome::Done && !attached()) return Outcome::Stuck;
  return o;
}

LevelBot::Outcome LevelBot::haul() {
  GameManager& gm = manager();
  engine::Object* marker = gm.finishPoint.get();
  engine::Object* trailer = hitched();
  if (!marker || !driven()) return Outcome::LevelOver;
  const glm::vec2 goal = flat(*marker);
  // The trailer's load sits behind its hitch; it is that part the marker must hold.
  auto load = [&] { return trailer ? bodyCentre(*trailer) : flat(*driven()); };
  const int checkpoint = gm.incr;
  NavGrid grid = obstacles(clearance(), nullptr);
  std::vector<glm::vec2> route = grid.route(rearAxle(), goal);
  if (route.empty()) route = {rearAxle(), goal};
  // Run on past the marker by the length of the tow, so the load comes to rest in it.
  const glm::vec2 last = route.size() >= 2 ? route[route.size() - 2] : rearAxle();
  const glm::vec2 direction = glm::length(goal - last) > 0.1f ? glm::normalize(goal - last) : heading(*driven());
  const float tow = glm::length(flat(*driven()) - load());
  route.push_back(goal + direction * (tow + 4));
  Drive drive{.speed = kHaulSpeed, .stopAtEnd = true, .limit = static_cast<double>(gm.leveldata.levelTime)};
  Outcome o = follow(route, drive, [&] {
    return gm.incr != checkpoint || glm::length(load() - goal) < 1.0f;
  });
  stop();
  for (int i = 0; i < 30 && gm.incr == checkpoint && !levelOver(); ++i) step();
  return o;
}

LevelBot::Outcome LevelBot::workField() {
  GameManager& gm = manager();
  FieldsManager* fields = gm.fieldManager.get();
  engine::Object* vehicle = driven();
  if (!fields || fields->ActiveFields.empty() || !fields->ActiveFields[0].get() || !vehicle) return Outcome::LevelOver;
  engine::Object& field = *fields->ActiveFields[0];
  auto* create = field.getComponent<CreateField>();
  if (!create) return Outcome::LevelOver;

  // What working a tile means for the machine at hand, and how wide it works.
  engine::Object* implement = hitched();
  engine::Object* machine = implement ? implement : vehicle;
  bool (*worked)(const MainTile&) = [](const MainTile& t) { return t.isHarvested; };
  if (machine->getComponent<kr_Cultivator>() || machine->getComponent<DiskCultivator>()) worked = [](const MainTile& t) { return t.isPlough; };
  else if (machine->getComponent<kr_Seeder>()) worked = [](const MainTile& t) { return t.isSeeded; };
  else if (machine->getComponent<kr_SprayMachine>()) worked = [](const MainTile& t) { return t.isSpray; };
  float width = 2;
  for (engine::Collider* c : machine->getComponentsInChildren<engine::Collider>()) {
    if (!c->isTrigger || !c->isActiveAndEnabled() || c->shape().kind != engine::ShapeDesc::Kind::Box) continue;
    width = std::max(width, c->shape().size.x * std::fabs(c->object().transform().lossyScale().x));
  }

  // Switch the work on with the task button, as the player does; once the work has been
  // switched (by the bot before a detour to the pumps, or by the AI driver) only when the
  // machine's worked-ground trail shows it idle, since the trail is only sure to follow the work
  // from then on.
  auto switchOn = [&] {
    if (switchedOn_.get() == machine && showsWork(*machine)) return true;
    switchedOn_.reset(machine);
    engine::Object* task = gm.taskButton.get() ? &gm.taskButton->object() : nullptr;
    if (!pressButton(task)) return false;
    step();
    return true;
  };

  const int checkpoint = gm.incr;
  auto finished = [&] { return gm.incr != checkpoint; };
  const glm::vec3 centre = field.transform().position(), scale = field.transform().lossyScale();
  const glm::vec2 half(5 * std::fabs(scale.x), 5 * std::fabs(scale.z));
  const glm::vec2 lo = xz(centre) - half, hi = xz(centre) + half;
  const float turn = geometry_.wheelbase / std::tan(glm::radians(geometry_.maxSteerDegrees)) * 1.3f;
  // Passes run out past the field until the machine's working part, which may trail behind the
  // rear axle, is clear of the last tile; no further, as parked machines may stand round it.
  float reach = 0;
  for (engine::Collider* c : machine->getComponentsInChildren<engine::Collider>()) {
    if (!c->isTrigger || !c->isActiveAndEnabled()) continue;
    const glm::vec3 local = vehicle->transform().inverseTransformPoint(c->object().transform().transformPoint(c->center));
    reach = std::max(reach, std::fabs(local.z - rearAxleZ_));
  }
  const float headland = std::min(reach, 6.0f) + 2;

  bool alongZ = (hi.y - lo.y) >= (hi.x - lo.x);
  Drive work{.speed = kWorkSpeed, .stopAtEnd = true, .limit = static_cast<double>(gm.leveldata.levelTime)};

  // A machine with an AI driver (the harvester) works the field by itself once it stands on it:
  // drive in until the AI button shows, hand over, and wait for the driver to hand back at the
  // end of its path; then only the strip its path leaves is the bot's.
  auto* ai = vehicle->getComponent<kr_VehichleAI>();
  engine::Object* aiButton = gm.aiButton.get() ? &gm.aiButton->object() : nullptr;
  if (ai && aiButton && !aiHandedOver_) {
    const glm::vec2 inset(std::min(4.0f, half.x), std::min(4.0f, half.y));
    const glm::vec2 onField = glm::clamp(rearAxle(), lo + inset, hi - inset);
    auto standsOn = [&] {
      const glm::vec2 at = flat(*vehicle);
      return at.x > lo.x + 1 && at.x < hi.x - 1 && at.y > lo.y + 1 && at.y < hi.y - 1;
    };
    std::vector<glm::vec2> in = obstacles(clearance(), nullptr).route(rearAxle(), onField);
    if (in.empty()) in = {rearAxle(), onField};
    Outcome o = follow(in, work, [&] { return finished() || (aiButton->activeInHierarchy() && standsOn()); });
    stop();
    if (o == Outcome::LevelOver || o == Outcome::LowFuel || finished()) return o;
    if (pressButton(aiButton)) {
      aiHandedOver_ = true;
      patternStarted_ = checkpoint;
      switchedOn_.reset(machine);
      session_.input().releaseAxis("Vertical");
      session_.input().releaseAxis("Horizontal");
      const double handed = session_.world().time().time();
      while (!levelOver() && !finished() && ai->vehicleStats == AIStatus::AI &&
             session_.world().time().time() - handed < gm.leveldata.levelTime) {
        step();
      }
      if (levelOver() || finished()) return levelOver() ? Outcome::LevelOver : Outcome::Done;
      if (!switchOn()) return Outcome::Stuck;
      return sweepMissed(*create, lo, hi, alongZ, width, headland, worked, work, checkpoint);
    }
  }
  if (!switchOn()) return Outcome::Stuck;
  // Back after a detour (the pumps, a back-off when stuck): the pattern, or the AI driver's
  // path, has been driven in part already, so only the tiles still to do are crossed.
  if (patternStarted_ == checkpoint) return sweepMissed(*create, lo, hi, alongZ, width, headland, worked, work, checkpoint);
  patternStarted_ = checkpoint;

  // Of the patterns along either axis from any corner, the nearest whose passes and turns keep
  // the machine's full width clear of everything round the field, reached round whatever stands
  // in the way.
  const NavGrid room = obstacles(width / 2, nullptr);
  std::vector<glm::vec2> pattern;
  float best = std::numeric_limits<float>::infinity();
  for (bool axis : {true, false}) {
    for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
      std::vector<glm::vec2> candidate = CoverPattern::path(lo, hi, width * 0.9f, corner, headland, turn, axis);
      const bool free = std::none_of(candidate.begin(), candidate.end(), [&](glm::vec2 p) { return room.blocked(p); });
      const float cost = glm::length(candidate.front() - rearAxle()) + (free ? 0.0f : 1e4f);
      if (cost < best) best = cost, pattern = std::move(candidate), alongZ = axis;
    }
  }
  NavGrid grid = obstacles(clearance(), nullptr);
  std::vector<glm::vec2> path = grid.route(rearAxle(), pattern.front());
  if (path.empty()) path = {rearAxle()};
  path.insert(path.end(), pattern.begin(), pattern.end());
  Outcome o = follow(path, work, finished);
  if (o == Outcome::LevelOver || o == Outcome::LowFuel || (o == Outcome::Done && finished())) return o;
  return sweepMissed(*create, lo, hi, alongZ, width, headland, worked, work, checkpoint);
}

LevelBot::Outcome LevelBot::sweepMissed(const CreateField& field, glm::vec2 lo, glm::vec2 hi, bool alongZ,
                                        float width, float headland, bool (*worked)(const MainTile&),
                                        const Drive& work, int checkpoint) {
  GameManager& gm = manager();
  auto finished = [&] { return gm.incr != checkpoint; };
  // The tiles still to work, nearest first, each crossed straight along the passes' direction.
  for (int attempt = 0; attempt < 24 && !finished() && !levelOver(); ++attempt) {
    engine::Object* missed = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& tile : field.allTiles) {
      const MainTile* t = tile.get() ? tile->getComponentInChildren<MainTile>(true) : nullptr;
      if (!t || worked(*t)) continue;
      const float d = glm::length(flat(*tile) - rearAxle());
      if (d < nearest) nearest = d, missed = tile.get();
    }
    if (!missed) break;
    // The pass keeps the machine's whole working width over the field where the field is wide
    // enough, so a wide header along the side still takes the tile but does not sweep whatever
    // is parked beside the field.
    const int b = alongZ ? 1 : 0, a = 1 - b;
    glm::vec2 entry = flat(*missed), exit = entry;
    if (hi[a] - lo[a] > width) entry[a] = exit[a] = std::clamp(entry[a], lo[a] + width / 2, hi[a] - width / 2);
    // Each run-out only as long as the ground past that end is free for the whole machine.
    const NavGrid grid = obstacles(clearance(), nullptr);
    auto runOut = [&](glm::vec2 end, float edge, float outward) {
      for (float d = headland; d > 0; d -= 1) {
        end[b] = edge + outward * d;
        if (!grid.blocked(end)) return end;
      }
      end[b] = edge + outward * headland;
      return end;
    };
    entry = runOut(entry, lo[b], -1);
    exit = runOut(exit, hi[b], 1);
    // In from whichever end of the field the shorter route reaches; an end whose headland is
    // taken by something counts only when the other cannot be reached at all.
    const glm::vec2 at = rearAxle();
    const bool onField = at.x > lo.x && at.x < hi.x && at.y > lo.y && at.y < hi.y;
    auto cost = [&](glm::vec2 end, std::vector<glm::vec2>& route) {
      // On the field itself the way to either end is open ground.
      route = onField ? std::vector<glm::vec2>{at, end} : grid.route(at, end);
      if (route.empty()) return std::numeric_limits<float>::infinity();
      return (grid.blocked(end) ? 1e4f : 0.0f) + routeLength(route);
    };
    std::vector<glm::vec2> path, other;
    if (cost(exit, other) < cost(entry, path)) {
      std::swap(entry, exit);
      path = std::move(other);
    }
    if (path.empty()) path = {rearAxle(), entry};
    path.push_back(exit);
    const Outcome o = follow(path, work, finished);
    if (o != Outcome::Done) return o;
  }
  stop();
  return finished() ? Outcome::Done : Outcome::Stuck;
}

engine::Object* LevelBot::nearestStation() const {
  engine::Object* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const engine::Ref<engine::Object>& station : stations_) {
    if (!active(station)) continue;
    const float d = glm::length(flat(*station) - rearAxle());
    if (d < bestDistance) bestDistance = d, best = station.get();
  }
  return best;
}

float LevelBot::wayToStation() const {
  engine::Object* station = nearestStation();
  if (!station) return -1;
  const std::vector<glm::vec2> route = obstacles(clearance(), nullptr).route(rearAxle(), flat(*station));
  return route.empty() ? -1 : routeLength(route);
}

bool LevelBot::fuelLow(float legSeconds, float way) const {
  const auto* tank = driven() ? driven()->getComponent<FuelSystem>() : nullptr;
  if (!tank || way < 0) return false;
  // The tank burns fuelConsumptionRate a second with a pedal down. Turn off for the pumps while
  // the way there still fits in the tank with some to spare but the rest of this leg and then
  // the way would not; once the pumps are out of reach anyway, work on, as the work may be done
  // before the tank is.
  const float rate = tank->fuelConsumptionRate, spare = 5;
  const float wayFuel = way / ((hitched() ? kHaulSpeed : kRoadSpeed) * 0.7f) * rate;
  return tank->startFuel >= wayFuel + spare && tank->startFuel < wayFuel + legSeconds * rate + spare;
}

float LevelBot::clearance() const {
  // Half the width of the vehicle and what it carries or tows, and room to spare; a towed
  // trailer cuts inside the tractor's line in bends, so it needs more.
  float half = 0;
  bool towing = false;
  for (engine::Object* part : {driven(), hitched()}) {
    if (!part) continue;
    towing = towing || part->getComponent<IJointAble>();
    for (engine::Collider* c : part->getComponentsInChildren<engine::Collider>()) {
      if (c->isTrigger || c->object().tag() == "material" || c->shape().kind != engine::ShapeDesc::Kind::Box) continue;
      const glm::vec3 centre = driven()->transform().inverseTransformPoint(c->object().transform().transformPoint(c->center));
      half = std::max(half, std::fabs(centre.x) + c->shape().size.x * std::fabs(c->object().transform().lossyScale().x) / 2);
    }
  }
  return std::max(half + 1.5f, towing ? 2.8f : 2.2f);
}

LevelBot::Outcome LevelBot::refuel() {
  engine::Object* station = nearestStation();
  auto* gauge = session_.world().findFirst<FuelGauge>();
  if (!station || !gauge) return Outcome::Stuck;
  NavGrid grid = obstacles(clearance(), nullptr);
  std::vector<glm::vec2> route = grid.route(rearAxle(), flat(*station));
  if (route.empty()) route = {rearAxle(), flat(*station)};
  Drive drive{.speed = hitched() ? kHaulSpeed : kRoadSpeed, .stopAtEnd = true, .watchFuel = false};
  // Any part of the vehicle on the forecourt will do; a wide machine stays clear of the pumps.
  Outcome o = follow(route, drive, [&] { return gauge->atStation(); });
  stop();
  if (o == Outcome::LevelOver) return o;
  if (!gauge->atStation() || !pressButton(gauge->refuelButton.get())) return Outcome::Stuck;
  step();
  return Outcome::Done;
}

void LevelBot::backOff(int tries) {
  engine::Object* vehicle = driven();
  if (!vehicle) return;
  // Backs off further each time, and of the ways back (straight, or turning either way) takes
  // the one that leaves what the vehicle touches soonest: a wide machine caught at one corner
  // frees itself by swinging that corner away, which a straight reverse may never do.
  const glm::vec2 from = rearAxle(), back = -heading(*vehicle);
  const float distance = 3.0f + 2.0f * static_cast<float>(tries);
  const NavGrid grid = obstacles(clearance(), nullptr);
  glm::vec2 best = from + back * distance;
  int fewest = std::numeric_limits<int>::max();
  for (float degrees : {0.0f, 30.0f, -30.0f, 50.0f, -50.0f}) {
    const float turn = glm::radians(degrees);
    const glm::vec2 way(back.x * std::cos(turn) - back.y * std::sin(turn), back.x * std::sin(turn) + back.y * std::cos(turn));
    int blocked = 0;
    for (float d = 0.5f; d <= distance; d += 0.5f) blocked += grid.blocked(from + way * d) ? 1 : 0;
    if (blocked < fewest) fewest = blocked, best = from + way * distance;
  }
  Drive reverse{.speed = kHitchSpeed * 1.5f, .reverse = true, .limit = 8 + distance, .watchFuel = false};
  follow({from, best}, reverse, nullptr);
  stop();
}

LevelBot::Outcome LevelBot::clearCheckpoint(int checkpoint) {
  GameManager& gm = manager();
  const std::vector<CheckPoint>& points = *gm.CheckPoints();
  const CheckPoint& point = points[checkpoint];
  if (point.isPick) {
    engine::Object* target = point.Point.get() ? implementNear(flat(*point.Point)) : nullptr;
    if (!target) return Outcome::Stuck;
    return hitch(*target);
  }
  if (point.isfinishPointActive) return haul();
  return workField();
}

LevelBot::Result LevelBot::play() {
  Result result;
  result.level = level_;
  prepareStore();
  engine::Settings& s = session_.settings();
  const int cashBefore = StoredKeys::TotalCash().get(s);
  const int unlockBefore = StoredKeys::UnlockLevel().get(s);
  if (std::string problem; !loadLevel(problem)) {
    result.reason = problem;
    return result;
  }
  GameManager& gm = manager();
  const int levels = static_cast<int>(gm.levelProperties.size());
  result.limit = gm.leveldata.levelTime;
  std::string trouble;
  // Each checkpoint gets a few tries while the time lasts: a route that ends against something
  // is planned again from where the vehicle stands.
  int tries = 0, lastCheckpoint = -1;
  const double deadline = gm.leveldata.levelTime + 15.0;
  while (!levelOver() && session_.world().time().time() - startTime_ < deadline) {
    const int current = gm.incr - 1;
    const auto* points = gm.CheckPoints();
    if (!points || current < 0 || current >= static_cast<int>(points->size())) {
      hold(0, 0);
      step();
      continue;
    }
    tries = current == lastCheckpoint ? tries + 1 : 0;
    lastCheckpoint = current;
    if (tries > kTries) {
      trouble = fmt::format("the bot could not clear checkpoint {}", current + 1);
      break;
    }
    const Outcome o = clearCheckpoint(current);
    if (o == Outcome::LowFuel) {
      // A detour to the pumps is no failed try.
      --tries;
      if (refuel() != Outcome::Done) {
        trouble = "the bot could not refuel";
        break;
      }
      continue;
    }
    if (o == Outcome::Stuck || o == Outcome::TimedOut) backOff(tries);
  }
  hold(0, 0);
  for (int i = 0; i < 240 && !levelOver(); ++i) step();
  result.seconds = session_.world().time().time() - startTime_;
  result.reward = StoredKeys::TotalCash().get(s) - cashBefore;
  if (!active(gm.levelCompletePanel)) {
    result.reason = active(gm.levelFailedPanel) ? failureReason() : trouble.empty() ? "the level did not end" : trouble;
    return result;
  }
  const int unlock = StoredKeys::UnlockLevel().get(s);
  const int expectedUnlock =
      level_ == unlockBefore && level_ < std::min(levels, kLastUnlock) ? unlockBefore + 1 : unlockBefore;
  if (result.reward != level_ * 100) {
    result.reason = fmt::format("the cash grew by {}, not {}", result.reward, level_ * 100);
  } else if (unlock != expectedUnlock) {
    result.reason = fmt::format("level {} is unlocked, not {}", unlock, expectedUnlock);
  } else {
    result.won = true;
    result.reason = unlock > unlockBefore ? fmt::format("level {} unlocked", unlock) : "nothing more to unlock";
  }
  return result;
}

}  // namespace furrow
