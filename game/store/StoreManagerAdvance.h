#pragma once
// The vehicle store of the menu scene, on the menu controller's object. It shows one vehicle of
// its catalogue at a time, pages through the catalogue across its categories, buys the shown
// vehicle with the stored cash, selects an owned one for play, paints the display model in one
// of the five vehicle colours, unlocks colours and earns cash through rewarded adverts.
//
// Stored at once when they change: "TotalCash"; ownership under "Catagory" c "ElementLock" e;
// the selection under "SelectedCatagory", "SelectedPlayer" c and "PlayCar"; the colour under
// "ColorStore"; colour unlocks under a lock overlay's name followed by the shown element's
// position. At its start, on a fresh store: 1000 cash, every ownership key 0 and then the first
// element of each category owned, and the selection keys 0. The shown position starts at the
// first element of the first category every time the menu loads.
//
// Buying: not enough cash shows "您没有足够的金币!" and changes nothing; a purchase takes the
// price off the cash (stored rounded, halves to even), owns the element and shows "购买成功!";
// the main button then selects instead of buying. Selecting stores the choice, opens the colour
// panel and hides the cash bar (BackToMenu shows it again). Each message stays 3 seconds of game
// time; a new one replaces the one shown and gets its own 3 seconds.
//
// Painting: a colour code 0..4 paints the display model at the shown position (0..3), on the
// first material of its first child, or the second for position 2; any code is stored as
// "ColorStore". The lock overlays are not consulted: they cover their colour buttons.
//
// A category without elements is scene data in error: it is reported at the start and paging
// passes over it. Besides what buying needs, the store shows the shown vehicle's name and figures when the scene
// gives it texts for them. Buttons reach the operations below by name (SceneButton, ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Picture.h"
#include "game/gameplay/SceneCall.h"
#include "game/store/_StoreElementCatagories.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class Settings;
class Text;
}  // namespace engine

class StoreCamera;

class StoreManagerAdvance : public engine::Component, public ICallTarget {
 public:
  static constexpr const char* kNotEnoughCash = "您没有足够的金币!";
  static constexpr const char* kPurchased = "购买成功!";
  static constexpr const char* kWatchToGetCash = "Watch to Get Cash";
  static constexpr float kDialogueSeconds = 3;
  static constexpr int kStartCash = 1000;
  static constexpr int kAdvertCash = 500;
  static constexpr int kWatchVideoCash = 200;

  // Settings, configured in the scene.
  /// The cash display; its parent object is the cash bar.
  engine::Ref<engine::Text> TotalCash;
  engine::Ref<engine::Text> _PriceText;
  /// The main button: buys the shown vehicle, or selects it once owned.
  engine::Ref<engine::Button> btnBuy;
  /// The padlock shown over a vehicle that is not owned.
  engine::Ref<engine::Image> LockImage;
  engine::Picture BuyImage;
  engine::Picture NextImage;
  /// The store's message panel; the text below it shows the message.
  engine::Ref<engine::Object> _DialoguePanel;
  /// The offer to watch an advert for cash; closed whenever the store opens.
  engine::Ref<engine::Object> _watchVideo;
  engine::Ref<StoreCamera> cam;
  std::vector<_StoreElementCatagories> StoreElements;
  /// The display models the colour buttons paint, by element position.
  std::vector<engine::Ref<engine::Object>> stores;
  /// The colour panel's four lock overlays; their names form their keys.
  std::vector<engine::Ref<engine::Object>> Locks;
  /// Optional: the shown vehicle's name and figures.
  engine::Ref<engine::Text> _NameText;
  engine::Ref<engine::Text> _HpText;
  engine::Ref<engine::Text> _SpeedText;
  engine::Ref<engine::Text> _WeightText;

  // State.
  /// Mirrors the stored "TotalCash", reloaded every frame.
  float _TotalCash = 0;
  /// Position of the shown element in its category, and the category's.
  int Index = 0;
  int CatagoryIndex = 0;
  /// The shown element is not owned, so the main button buys.
  bool isBuy = true;
  /// The lock overlay whose advert is pending.
  int nums = 0;

  void Next();
  void Previous();
  /// The main button.
  void Buy();
  /// Paints the shown display model in colour code `num` and stores the code.
  void ColorSelectBtn(int num);
  /// Asks for the advert that unlocks the colour under lock overlay `num`.
  void ColorLock(int num);
  void ColorLockBack();
  void ColorBack();
  void StartLevelSelection();
  void BackToMenu();
  void AddCashWatchVideo();
  void RewardForWatchVideo();
  void Addcoins();
  void AddCoinsBack();

  void ShowStoreElement();
  void CheckBuyStatus();
  /// Shows `msg` on the message panel for 3 seconds of game time; `watchVideo` changes nothing.
  engine::Routine ShowDialogue(std::string msg, bool watchVideo);

  /// The shown element, or null when the position is not in the catalogue.
  const _StoreElementProperties* element() const;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onStart() override;
  void onUpdate() override;
  void describe(engine::Fields& f) override;

 private:
  engine::Settings* settings() const;
  void createKeys(engine::Settings& s);
  void RefreshLocks();
  void showCash();
  void setCashBar(bool shown);
  void message(std::string msg);
  int lastIndex(int catagory) const;
  /// The category `step` (+1 or -1) away that has elements, wrapping round.
  int nextCatagory(int step) const;
};
