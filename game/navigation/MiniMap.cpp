/*
 * Keeps a top-down picture of the world and the icons laid over it in step with the player's
 * vehicle. Place names are collected once at start, and SetTarget later looks a button's choice up
 * among them. The late update does the rest in a fixed order: marker, item icons, camera. Both the
 * marker and the icons go through one routine that turns a world point into a position in the map
 * area. The zoom pair moves that area between two panels and flips `isZoom`, which decides whether
 * the camera follows.
 */
#include "game/navigation/MiniMap.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/market/StockManager.h"
#include "game/navigation/MiniMapItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace {

/// Destination buttons' names and the destinations they choose.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kDestinations{{
    {"HomePump", "Home Gas Station"},
    {"Pump", "City Gas Station"},
    {"Station", "Railway Station"},
    {"OilFactory", "OilFactory"},
    {"WindFactory", "WindFactory"},
    {"DairyFarm", "DairyForm"},
    {"Inn", "Inn"},
    {"Silo", "Home"},
    {"Shop", "Shop"},
}};
/// Buttons of fields for sale: they choose nothing.
constexpr std::array<std::string_view, 2> kFieldButtons{"BuyField1", "BuyField2"};

/// The fixed places' names, by their index in ExtraTransforms; warehouses come after "Home".
constexpr std::array<const char*, 4> kFixedPlaces{"Home", "Home Gas Station", "City Gas Station", "Shop"};

/// The heading in degrees of a look along `d`: 0 along world +Z, growing clockwise seen from above.
float yawOf(const glm::vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

/// The destination key a button's name selects, or nothing for a name that changes nothing.
std::optional<std::string_view> destinationKey(std::string_view targetName) {
  // Names must match exactly: "Pump" gives "City Gas Station". The returned view points at a
  // literal in the constant table, so it outlives the call.
  for (const auto& [name, key] : kDestinations) {
    if (name == targetName) return key;
  }
  return std::nullopt;
}

const CallTable<MiniMap>& callTable() {
  static const CallTable<MiniMap> table = [] {
    CallTable<MiniMap> t;
    t.addText("SetTarget", &MiniMap::SetTarget);
    t.add("ZoomCamera", &MiniMap::ZoomCamera);
    t.add("ZoomOut", &MiniMap::ZoomOut);
    return t;
  }();
  return table;
}

}  // namespace

void MiniMap::onCreate() { instance.reset(this); }

void MiniMap::onDestroy() {
  // A map created later may have taken the slot already, and clearing it unconditionally would
  // drop that newer one.
  if (instance.get() == this) instance.reset();
}

void MiniMap::onStart() { findAllTargets(); }

void MiniMap::onLateUpdate() {
  engine::Object* player = Target.get();
  // Target has to be set beforehand for anything to run: the player's item can replace it, but
  // that happens in AllitemsRendering, after this return.
  if (!player) return;
  FindingTarget();
  AllitemsRendering();
  // Read again because AllitemsRendering may just have switched Target to the player's item.
  player = Target.get();
  engine::Camera* cam = Cam.get();
  if (!isZoom && player && cam) {
    const glm::vec3 at = player->transform().position();
    engine::Transform& t = cam->transform();
    t.setPosition({at.x, t.position().y, at.z});
  }
}

void MiniMap::SetTarget(const std::string& targetName) {
  const std::optional<std::string_view> key = destinationKey(targetName);
  if (!key) {
    // Field buttons are expected to choose nothing, so they return without the warning that an
    // unknown name gets.
    const bool field = std::find(kFieldButtons.begin(), kFieldButtons.end(), targetName) != kFieldButtons.end();
    if (!field) engine::logWarning("MiniMap: '{}' names no destination; the destination stays as it is", targetName);
    return;
  }
  auto it = AllTargets.find(std::string(*key));
  if (it == AllTargets.end() || !it->second) {
    engine::logWarning("MiniMap: the scene has no place named '{}' (for '{}'); the destination stays as it is", *key,
                       targetName);
    return;
  }
  Target2 = it->second;
}

void MiniMap::addTarget(const std::string& name, engine::Object* place) {
  if (!place) {
    engine::logWarning("MiniMap on '{}': no place is set for '{}'; it cannot be chosen", object().path(), name);
    return;
  }
  // emplace leaves an existing entry alone, so the order of the calls in findAllTargets decides
  // which place owns a name.
  if (!AllTargets.emplace(name, place).second) {
    engine::logWarning("MiniMap on '{}': a second place is named '{}'; the first is kept", object().path(), name);
  }
}

void MiniMap::findAllTargets() {
  AllTargets.clear();
  // A list that is too short yields null, which addTarget logs and skips, instead of an index out
  // of range.
  auto fixed = [&](std::size_t i) { return i < ExtraTransforms.size() ? ExtraTransforms[i].get() : nullptr; };
  // "Home" goes in before the warehouses and so wins over a warehouse of that name, while a
  // warehouse named "Shop" would win over the fixed shop added below.
  addTarget(kFixedPlaces[0], fixed(0));
  if (StockManager* stock = _stockManager.get()) {
    for (const Warehouse& w : stock->Warehouses) addTarget(w.PlaceName, w.location.get());
  }
  for (std::size_t i = 1; i < kFixedPlaces.size(); ++i) addTarget(kFixedPlaces[i], fixed(i));
}

bool MiniMap::place(engine::RectTransform& icon, const glm::vec3& worldPoint) {
  engine::Camera* cam = Cam.get();
  engine::RectTransform* area = AreaRect.get();
  if (!cam || !area) {
    warnOnce("its camera (Cam) or map area (AreaRect) is not set; nothing is placed");
    return false;
  }
  const glm::vec2 size = area->size();
  // The height is the divisor of the aspect ratio below, so an area without size ends here.
  if (size.x <= 0 || size.y <= 0) return false;
  // A point behind the camera has no place in its picture; the icon stays where it was.
  const std::optional<glm::vec3> seen = cam->worldToViewport(worldPoint, size.x / size.y);
  if (!seen) return false;
  const glm::vec2 half = size * 0.5f;
  // A border wider than the half size would make the limit negative and turn the clamp's range
  // inside out; at 0 the icon sits in the centre instead.
  const glm::vec2 limit = glm::max(half - glm::vec2(BorderOffScreen), glm::vec2(0));
  // In an area 200 wide, a viewport x of 0.75 gives 150 - 100 = 50 right of the centre. An x of
  // 1.2 gives 140, which a border of 10 clamps to 90.
  const glm::vec2 offset(seen->x * size.x - half.x, seen->y * size.y - half.y);
  icon.anchorMin = icon.anchorMax = {0.5f, 0.5f};
  icon.anchoredPosition = glm::clamp(offset, -limit, limit);
  // The cap stops a long frame from overshooting the final size. At 0.02 s the step is 0.16, so a
  // width of 100 becomes 90.4; from 0.125 s upwards the icon takes its final size at once.
  const float t = std::min(kIconGrowth * world().time().deltaTime(), 1.f);
  icon.sizeDelta = glm::mix(icon.sizeDelta, glm::vec2(kIconSize), t);
  return true;
}

void MiniMap::FindingTarget() {
  engine::Object* player = Target.get();
  engine::Object* goal = Target2.get();
  engine::Image* marker = DirectionImage.get();
  if (!player || !goal || !marker) return;
  auto* icon = marker->getComponent<engine::RectTransform>();
  if (!icon) return;
  // The look runs from the goal to the player, hence the half turn below. For a goal 10 units
  // along +X the difference is -10 in x, the yaw -90 and the rotation -270, the same as 90: the
  // marker points right.
  const float yaw = yawOf(player->transform().position() - goal->transform().position());
  icon->setRotation(yaw - 180);
  place(*icon, goal->transform().position());
}

void MiniMap::makeIcon(MiniMapItem& item) {
  engine::RectTransform* area = AreaRect.get();
  // A missing area does not set noIcon_, so the icon is tried again on the next frame, unlike the
  // template failures below.
  if (!area) return;
  const int index = item.PrefabIndex;
  // The sign is tested first, since a negative index must not reach the vector.
  if (index < 0 || index >= static_cast<int>(ImagePrefabs.size()) || ImagePrefabs[index].empty()) {
    engine::logWarning("MiniMap: '{}' asks for icon {}, but there are {} icon templates; it is not shown",
                       item.object().path(), index, ImagePrefabs.size());
    item.noIcon_ = true;
    return;
  }
  engine::Object* made = engine::spawnTemplate(world(), ImagePrefabs[index].name, &area->transform());
  auto* icon = made ? made->getComponent<engine::RectTransform>() : nullptr;
  if (!icon) {
    engine::logWarning("MiniMap: icon template '{}' for '{}' makes no UI element; it is not shown", ImagePrefabs[index].name,
                       item.object().path());
    // The spawned object already hangs under the map area and would stay there without an owner.
    if (made) world().destroy(*made);
    item.noIcon_ = true;
    return;
  }
  // Under the player icon and the marker, which stay on top of the things around them.
  icon->transform().setSiblingIndex(0);
  item.ItemTranform = icon;
}

void MiniMap::AllitemsRendering() {
  // Items that are gone leave the list first, because the loop dereferences each entry without a
  // test.
  std::erase_if(AllItems, [](const engine::Ref<MiniMapItem>& item) { return !item; });
  for (const engine::Ref<MiniMapItem>& ref : AllItems) {
    MiniMapItem* item = ref.get();
    engine::RectTransform* icon = item->ItemTranform.get();
    // The order of the branches matters: past the first two, the item is not the player and does
    // have an icon, so the last ones may use `icon` unchecked.
    if (!icon && !item->isPlayer) {
      if (!item->noIcon_) makeIcon(*item);
    } else if (item->isPlayer) {
      // An item may have been given an icon before it was marked as the player; that icon is
      // removed here.
      if (icon) world().destroy(icon->object());
      item->ItemTranform.reset();
      // This runs every frame, so with several player items the last one in the list ends up as
      // Target.
      Target.reset(&item->object());
      if (engine::Image* image = TargetImage.get()) {
        if (auto* rect = image->getComponent<engine::RectTransform>()) rect->setRotation(item->transform().eulerAngles().y);
      }
    } else if (engine::Object* tracked = item->Traget.get()) {
      place(*icon, tracked->transform().position());
    } else {
      warnOnce(fmt::format("'{}' has no object to follow (Traget); its icon stays where it is", item->object().path()));
    }
  }
}

engine::RectTransform* MiniMap::zoomContainer() const {
  engine::Object* panel = ZoomPanel.get();
  // A null at any level is handed down, and fitArea then leaves the map area as it is.
  engine::Transform* frame = panel ? panel->transform().child(0) : nullptr;
  engine::Transform* holder = frame ? frame->child(0) : nullptr;
  return holder ? holder->object().getComponent<engine::RectTransform>() : nullptr;
}

void MiniMap::fitArea(engine::RectTransform* container) {
  engine::RectTransform* area = AreaRect.get();
  if (!area || !container) return;
  // The anchors must meet in one point before the size is set, so that sizeDelta means the whole
  // size and not an addition to the parent's.
  area->anchorMin = area->anchorMax = area->pivot = {0.5f, 0.5f};
  area->anchoredPosition = {0, 0};
  area->sizeDelta = container->size();
}

void MiniMap::ss() { fitArea(zoomContainer()); }

void MiniMap::ss1() {
  engine::Object* panel = ZoomOutPanel.get();
  fitArea(panel ? panel->getComponent<engine::RectTransform>() : nullptr);
}

void MiniMap::setFog(bool on) {
  if (auto* look = world().findFirst<engine::RenderSettings>()) look->fog = on;
}

void MiniMap::ZoomCamera() {
  if (isZoom) return;
  // From here on onLateUpdate stops moving the camera, which would otherwise pull it back over the
  // vehicle.
  isZoom = true;
  if (engine::Camera* cam = Cam.get()) {
    cam->transform().setPosition(kZoomPosition);
    // The clip distance has to exceed the camera height of 430, or ground at height 0 would be cut
    // from the picture.
    cam->farClip = kZoomFarClip;
  }
  if (engine::Object* panel = ZoomPanel.get()) panel->setActive(true);
  setFog(false);
  engine::RectTransform* container = zoomContainer();
  if (engine::RectTransform* area = AreaRect.get(); area && container) {
    area->transform().setParent(&container->transform(), false);
  } else {
    warnOnce("the large map (ZoomPanel) has no container for the map area (its first child's first child)");
  }
  // ss does not look at isZoom. After a quick open and close it still runs, but ss1 was scheduled
  // later and sets the final size.
  invoke("ss", kFitDelay, [this] { ss(); });
  // The icon marks the map's centre, which is the vehicle's place only while the camera follows
  // it.
  if (engine::Image* icon = TargetImage.get()) icon->object().setActive(false);
  // ZoomOut does not take this handler back; a call that arrives once the map is closed ends at
  // its isZoom test.
  if (GameManager* gm = GameManager::instance.get()) gm->BackDelegate.set(*this, [this] { ZoomOut(); });
}

void MiniMap::ZoomOut() {
  // The camera drop below is relative, so a second run would sink it by another 370.
  if (!isZoom) return;
  isZoom = false;
  setFog(true);
  if (engine::Camera* cam = Cam.get()) {
    engine::Transform& t = cam->transform();
    // The earlier height is not remembered: 430 - 370 = 60 is what remains, and onLateUpdate then
    // keeps it while correcting x and z.
    t.setPosition(t.position() - glm::vec3(0, kZoomOutDrop, 0));
    cam->farClip = kNormalFarClip;
  }
  if (engine::Object* panel = ZoomPanel.get()) panel->setActive(false);
  if (engine::RectTransform* area = AreaRect.get()) {
    if (engine::Object* small = ZoomOutPanel.get()) area->transform().setParent(&small->transform(), false);
  }
  if (engine::Image* icon = TargetImage.get()) icon->object().setActive(true);
  invoke("ss1", kFitDelay, [this] { ss1(); });
}

void MiniMap::warnOnce(const std::string& text) {
  // The whole text is the key, so messages naming different items are each logged once, even
  // though the callers run every frame.
  if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
  warned_.push_back(text);
  engine::logWarning("MiniMap on '{}': {}", object().path(), text);
}

bool MiniMap::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool MiniMap::HasCall(std::string_view operation) const { return callTable().has(operation); }

void MiniMap::describe(engine::Fields& f) {
  f("Target", Target);
  f("Target2", Target2);
  f("ExtraTransforms", ExtraTransforms);
  f("TargetImage", TargetImage);
  f("DirectionImage", DirectionImage);
  f("AreaRect", AreaRect);
  f("BorderOffScreen", BorderOffScreen);
  f("ZoomOutPanel", ZoomOutPanel);
  f("ZoomPanel", ZoomPanel);
  f("ImagePrefabs", ImagePrefabs);
  f("Cam", Cam);
  f("_stockManager", _stockManager);
  f("isZoom", isZoom);
  f("AllTargets", AllTargets);
  f("AllItems", AllItems);
}
