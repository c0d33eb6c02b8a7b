#pragma once
// The mini-map (one per gameplay scene, `instance`): a top-down camera that follows the player's
// vehicle and renders into the map area on the HUD, the icons it lays over that picture, and the
// target marker that sits on the chosen destination.
//
// Each frame after all updates, while `Target` (the player's vehicle) is set:
//   1. the target marker is placed on the destination (`Target2`), kept just inside the map's
//      edge when the destination is off the map, and turned to point from the player towards it;
//   2. the registered items are shown: an item without an icon gets one (placed from the next
//      frame on); the player's item takes over `Target` and turns the player icon in the map's
//      centre with the vehicle; every other icon is placed over its item;
//   3. unless the large map is shown, the camera moves over the vehicle, keeping its height.
//
// Screen placement: the world point's place in the camera's picture, x and y from 0 to 1, is
// scaled to the map area and taken from its centre, each axis kept `BorderOffScreen` inside the
// area's half size; the icon's size eases towards 40 x 40 at 8 x the frame time. Screen turns
// in this UI are clockwise (its y runs down), so the marker's turn of 180 - yaw counter-clockwise
// is yaw - 180 here, and the player icon's -yaw is +yaw: the marker points from the player to the
// destination and the icon along the vehicle, with world +Z up on the map.
//
// Destinations: SetTarget picks one by its button's name (table in MiniMap.cpp); "Silo" is the
// home place. A name outside the table, "BuyField1" and "BuyField2" leave the destination as it
// is; so does a table entry whose place the scene lacks (logged). The named places are gathered
// before the first frame: "Home" (ExtraTransforms[0]), every warehouse of the stock manager by
// its place name, then "Home Gas Station", "City Gas Station" and "Shop" (ExtraTransforms[1..3]);
// a name that comes twice keeps its first place, and a place that is missing is left out (both
// logged).
//
// The large map (ZoomCamera, ZoomOut): the camera rises to 430 over the middle of the farm and
// sees 450 far, fog goes off, the map area moves into the large panel (the first child of its
// first child) and 0.1 s later takes that container's size; the player icon is hidden and the
// gameplay controller's back action closes the map. Zooming out undoes it all: fog on, the
// camera 370 lower with a far clip of 150, the area back in the small panel and its size 0.1 s
// later. A second ZoomCamera, or a ZoomOut while the small map shows, does nothing.
//
// Buttons of the scene reach SetTarget (with the name as argument), ZoomCamera and ZoomOut by
// name (SceneButton, ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TemplateRef.h"
#include "game/gameplay/SceneCall.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Image;
class RectTransform;
}  // namespace engine

class MiniMapItem;
class StockManager;

class MiniMap : public engine::Component, public ICallTarget {
 public:
  static constexpr float kIconSize = 40;
  static constexpr float kIconGrowth = 8;
  static constexpr glm::vec3 kZoomPosition{0, 430, 0};
  static constexpr float kZoomFarClip = 450;
  static constexpr float kZoomOutDrop = 370;
  static constexpr float kNormalFarClip = 150;
  static constexpr float kFitDelay = 0.1f;

  /// The scene's mini-map, set when it is created.
  static inline engine::Ref<MiniMap> instance;

  // Settings.
  /// The player's vehicle; the camera follows it. The player's item takes it over.
  engine::Ref<engine::Object> Target;
  /// The destination.
  engine::Ref<engine::Object> Target2;
  /// The fixed places: 0 home, 1 home gas station, 2 city gas station, 3 shop.
  std::vector<engine::Ref<engine::Object>> ExtraTransforms;
  /// The player icon in the map's centre.
  engine::Ref<engine::Image> TargetImage;
  /// The target marker.
  engine::Ref<engine::Image> DirectionImage;
  /// The map area; the icons are its children.
  engine::Ref<engine::RectTransform> AreaRect;
  /// Margin kept between an icon's centre and the map area's edge.
  float BorderOffScreen = 0.01f;
  /// The small map's panel, the map area's usual parent.
  engine::Ref<engine::Object> ZoomOutPanel;
  /// The large map's panel.
  engine::Ref<engine::Object> ZoomPanel;
  /// Icon templates, chosen by an item's PrefabIndex.
  std::vector<engine::TemplateRef> ImagePrefabs;
  /// The top-down camera on the mini-map's object.
  engine::Ref<engine::Camera> Cam;
  engine::Ref<StockManager> _stockManager;

  // State.
  bool isZoom = false;
  /// The named destinations.
  std::map<std::string, engine::Ref<engine::Object>> AllTargets;
  /// The registered map items.
  std::vector<engine::Ref<MiniMapItem>> AllItems;

  /// Chooses the destination by a destination button's name.
  void SetTarget(const std::string& targetName);
  /// Opens the large map.
  void ZoomCamera();
  /// Closes the large map.
  void ZoomOut();

  void findAllTargets();
  void FindingTarget();
  void AllitemsRendering();
  /// Fits the map area to the large map's container.
  void ss();
  /// Fits the map area to the small map's panel.
  void ss1();

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onCreate() override;
  void onDestroy() override;
  void onStart() override;
  void onLateUpdate() override;
  void describe(engine::Fields& f) override;

 private:
  /// Places `icon` over `worldPoint` (see above); false when the map cannot place anything.
  bool place(engine::RectTransform& icon, const glm::vec3& worldPoint);
  void addTarget(const std::string& name, engine::Object* place);
  void makeIcon(MiniMapItem& item);
  /// The large map's container for the map area: ZoomPanel's first child's first child.
  engine::RectTransform* zoomContainer() const;
  /// Gives the map area the size of `container` and centres it there.
  void fitArea(engine::RectTransform* container);
  void setFog(bool on);
  void warnOnce(const std::string& text);

  std::vector<std::string> warned_;
};
