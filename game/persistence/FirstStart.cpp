/*
 * Builds a constant table that names, creator by creator, the store keys a first run writes and on
 * what condition. It writes nothing to the settings itself. Key texts come from the key registry
 * and follow any change there, while the conditions are prose that has to be kept in step by hand.
 */
#include "game/persistence/FirstStart.h"

#include "game/persistence/StoredKeys.h"

const std::vector<FirstStartStep>& FirstStartOrder() {
  using namespace StoredKeys;
  // Built on the first call and shared by reference afterwards. The creator and condition are
  // string views, which hold because they point at literals; a string assembled at run time would
  // dangle here.
  static const std::vector<FirstStartStep> steps{
      {"MenuManager",
       "when the menu is created: the first = 0 when absent; the second = 1 every time",
       {isLevelSelection().text(), DayAndNight().text()}},
      {"AudioController",
       "when created, when the first is absent: both = 1.0 (the second is not checked)",
       {IsMusicAuio().text(), IsSoundAuio().text()}},
      {"StoreManagerAdvance",
       "at the menu's start: cash = 1000 when absent; when the ownership key of element 0 of category 0 is "
       "absent, 0 for every element of every category, then 1 for element 0 of every category; when the "
       "selection marker is absent, it and the selected category = 0",
       {TotalCash().text(), CatagoryElementLockText("{c}", "{e}"), CatagoryElementLockText("{c}", "0"),
        SelectedPlayer().text(), SelectedCatagory().text()}},
      {"LevelSelection",
       "when created (the level selection is first shown): each = 1 when absent",
       {CurrentLevel().text(), UnlockLevel().text()}},
      {"TutorialSystem", "at the first gameplay start, when absent: its stage record", {TutorialSystem().text()}},
      {"StockManager", "at its start, when absent: six zero amounts", {mystorage().text()}},
  };
  return steps;
}
