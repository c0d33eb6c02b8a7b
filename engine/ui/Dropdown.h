#pragma once
// A button that opens a list of options and shows the chosen one in its caption.
//
// The list is `listTemplate`, an inactive object under the drop-down: opening activates it above
// everything else (it gets an overriding Canvas) and fills it with one row per option, each made
// in the likeness of `itemTemplate` (its rectangle, its Image, the Text on its first descendant
// that has one, its control's look), stacked downwards one row height apart. The rows are built
// from these settings rather than copied, and are removed again on closing.
//
// With `createBlocker` a transparent screen-wide blocker sits just below the open list, so a tap
// anywhere else closes the list and reaches nothing beneath. Without it, taps outside the list
// go to the controls beneath and the list stays open until an option is chosen or the drop-down
// itself is tapped again.

#include "engine/core/Hook.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {

class Object;

class Dropdown : public Selectable {
 public:
  /// Draw order of an open list; its blocker sits one below.
  static constexpr int kListSortOrder = 30000;

  std::vector<std::string> options;
  /// Shows the chosen option's text.
  Ref<Text> captionText;
  Ref<RectTransform> listTemplate;
  /// The look of one row; kept inactive. Without one, rows are plain white with dark labels.
  Ref<RectTransform> itemTemplate;
  bool createBlocker = true;
  /// Runs with the new index whenever the choice changes (not through setValueWithoutNotify).
  Hook<void(int)> onValueChanged;

  /// The chosen index, within the options; 0 when there are none.
  int value() const { return constrain(value_, false); }
  /// Out-of-range indexes are clamped to the options, with a warning.
  void setValue(int index);
  void setValueWithoutNotify(int index);
  /// Replaces the options, keeps the index within them and updates the caption.
  void setOptions(std::vector<std::string> texts);
  /// Writes the chosen option's text into the caption.
  void refreshShownValue();

  bool expanded() const { return expanded_; }
  void show();
  void hide();
  /// The rows of the open list, in option order (for tests and automation).
  std::vector<Object*> rows() const;

  void refresh() override;
  bool handles(PointerEventType type) const override;
  void onPointerClick(PointerEvent& e) override;
  void onDisable() override;
  void onDestroy() override;
  void describe(Fields& f) override;

 private:
  int constrain(int index, bool warn) const;
  void assign(int index, bool notify);
  void choose(int index);
  Object& makeRow(Transform& parent, int index, float step);

  int value_ = 0;
  bool expanded_ = false;
  std::vector<Ref<Object>> rows_;
  Ref<Object> blocker_;
};

}  // namespace engine
