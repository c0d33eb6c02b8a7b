/*
 * Keeps a chosen index and builds a temporary list of rows from which to change it. show activates
 * the list template, makes one row per option and may add a blocker; a click on a row goes through
 * choose, which sets the value and calls hide. hide destroys the rows and blocker and deactivates
 * the template. Value changes pass through assign, while setOptions adjusts the index itself. The
 * stored index can fall outside the options if they are edited directly, so readers clamp it
 * through constrain.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr float kDefaultRowHeight = 60;

void copyPlacement(const RectTransform& from, RectTransform& to) {
  to.anchorMin = from.anchorMin;
  to.anchorMax = from.anchorMax;
  to.pivot = from.pivot;
  to.anchoredPosition = from.anchoredPosition;
  to.sizeDelta = from.sizeDelta;
}

void copyLook(const Text& from, Text& to) {
  to.colour = from.colour;
  to.raycastTarget = from.raycastTarget;
  to.fontSize = from.fontSize;
  to.horizontal = from.horizontal;
  to.vertical = from.vertical;
  to.wrap = from.wrap;
  to.rich = from.rich;
  to.lineSpacing = from.lineSpacing;
}

// Keeps overwriting the result on the way up, so the outermost canvas wins over nested ones,
// including the canvas the open list is given.
Canvas* rootCanvasOf(Object& o) {
  Canvas* found = nullptr;
  for (Transform* t = &o.transform(); t; t = t->parent()) {
    if (Canvas* c = t->object().getComponent<Canvas>()) found = c;
  }
  return found;
}

}  // namespace

int Dropdown::constrain(int index, bool warn) const {
  // With no options last is 0, so every index becomes 0. That is then not a valid subscript, and
  // callers must still compare it with the size before reading an option.
  const int last = options.empty() ? 0 : static_cast<int>(options.size()) - 1;
  const int clamped = index < 0 ? 0 : index > last ? last : index;
  if (warn && clamped != index) {
    logWarning("drop-down '{}' has {} options; index {} becomes {}", object().path(), options.size(), index, clamped);
  }
  return clamped;
}

void Dropdown::assign(int index, bool notify) {
  const int v = constrain(index, true);
  // Compares with the clamped old value, not the raw one: if value_ is 5 and only three options
  // remain, the old choice counts as 2, and assigning 2 does not run the hook.
  const bool changed = v != value();
  value_ = v;
  // The caption is updated before the hook runs, so listeners see the new text and value together.
  refreshShownValue();
  if (changed && notify) onValueChanged(value_);
}

void Dropdown::setValue(int index) { assign(index, true); }

void Dropdown::setValueWithoutNotify(int index) { assign(index, false); }

void Dropdown::setOptions(std::vector<std::string> texts) {
  options = std::move(texts);
  // A moved index is silent here: index 4 with three new options becomes 2 with neither a warning
  // nor onValueChanged.
  value_ = constrain(value_, false);
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  const int v = constrain(value_, false);
  // An empty option list gives v = 0 and size 0, so the caption is cleared.
  const std::string& shown = v < static_cast<int>(options.size()) ? options[v] : std::string();
  if (caption->text != shown) caption->text = shown;
}

void Dropdown::refresh() {
  Selectable::refresh();
  refreshShownValue();
}

std::vector<Object*> Dropdown::rows() const {
  std::vector<Object*> out;
  for (const Ref<Object>& r : rows_) {
    if (Object* o = r.get()) out.push_back(o);
  }
  return out;
}

Object& Dropdown::makeRow(Transform& parent, int index, float step) {
  const std::string& option = options[index];
  Object& row = world().createObject(fmt::format("Item {}: {}", index, option), &parent);
  RectTransform& rt = row.addComponent<RectTransform>();
  RectTransform* look = itemTemplate.get();
  if (look) {
    copyPlacement(*look, rt);
  } else {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, step};
  }
  // y grows downwards, so with a step of 60 the row at index 2 lies 120 units below the template's
  // own place, and row 0 exactly on it.
  rt.anchoredPosition.y += step * static_cast<float>(index);

  Image& background = row.addComponent<Image>();
  Button& button = row.addComponent<Button>();
  if (look) {
    if (const Image* image = look->getComponent<Image>()) {
      background.colour = image->colour;
      background.picture = image->picture;
    }
    if (const Selectable* control = look->getComponent<Selectable>()) {
      button.transition = control->transition;
      button.colours = control->colours;
      button.pictures = control->pictures;
    }
  }
  button.targetGraphic = background;
  button.onClick.join(*this, [this, index] { choose(index); });

  Object& label = world().createObject("Text", &row.transform());
  RectTransform& labelRect = label.addComponent<RectTransform>();
  Text& text = label.addComponent<Text>();
  const Text* lookText = look ? look->object().getComponentInChildren<Text>(true) : nullptr;
  // A Text on the template object itself has the whole row's rectangle, which is not a placement
  // within the row. The label then fills the row and takes only the text's look.
  if (lookText && &lookText->object() != &look->object()) {
    if (const RectTransform* from = lookText->getComponent<RectTransform>()) copyPlacement(*from, labelRect);
    else labelRect.fillParent();
  } else {
    labelRect.fillParent();
  }
  if (lookText) {
    copyLook(*lookText, text);
  } else {
    text.colour = {0.1f, 0.1f, 0.1f, 1};
    text.vertical = VerticalAlign::Middle;
  }
  text.text = option;
  return row;
}

void Dropdown::show() {
  if (expanded_ || !interactable || !isActiveAndEnabled()) return;
  RectTransform* list = listTemplate.get();
  if (!list) {
    logWarning("drop-down '{}' has no list template, so it cannot open", object().path());
    return;
  }
  // From here on hide has work to do; the early returns above leave the drop-down closed with
  // nothing to undo.
  expanded_ = true;
  Object& listObject = list->object();
  listObject.setActive(true);
  Canvas* layer = listObject.getComponent<Canvas>();
  if (!layer) layer = &listObject.addComponent<Canvas>();
  layer->overrideSorting = true;
  layer->sortOrder = kListSortOrder;

  RectTransform* look = itemTemplate.get();
  Transform* content = &listObject.transform();
  float step = kDefaultRowHeight;
  if (look) {
    look->object().setActive(false);
    // Rows go beside the template when its parent lies inside the list, so they share the
    // container its placement refers to. Otherwise they go directly under the list.
    if (Transform* p = look->transform().parent(); p && p->isChildOf(listObject.transform())) content = p;
    const float h = look->rect().height;
    // A template without a positive height keeps the default step; otherwise the rows would pile
    // up on each other or stack upwards.
    if (h > 0) step = h;
  }
  for (int i = 0; i < static_cast<int>(options.size()); ++i) rows_.emplace_back(makeRow(*content, i, step));

  // The blocker hangs from the outermost canvas so that filling its parent covers that whole
  // canvas, even when the drop-down sits in a smaller nested one. Without any canvas above, no
  // blocker is made.
  Canvas* root = rootCanvasOf(object());
  if (createBlocker && root) {
    Object& blocker = world().createObject("Blocker", &root->transform());
    blocker.addComponent<RectTransform>().fillParent();
    Canvas& below = blocker.addComponent<Canvas>();
    below.overrideSorting = true;
    below.sortOrder = kListSortOrder - 1;
    blocker.addComponent<Image>().colour = {0, 0, 0, 0};
    Button& closer = blocker.addComponent<Button>();
    closer.transition = Transition::None;
    closer.onClick.join(*this, [this] { hide(); });
    blocker_ = blocker;
  }
}

void Dropdown::hide() {
  if (!expanded_) return;
  // Row choice, blocker taps, disabling and destruction all end here, so the flag makes repeated
  // calls harmless.
  expanded_ = false;
  for (Ref<Object>& r : rows_) {
    if (Object* row = r.get()) {
      // Hidden at once; the objects themselves go at the end of the frame.
      row->setActive(false);
      world().destroy(*row);
    }
  }
  rows_.clear();
  if (Object* b = blocker_.get()) {
    b->setActive(false);
    world().destroy(*b);
  }
  blocker_.reset();
  if (RectTransform* list = listTemplate.get()) list->object().setActive(false);
}

void Dropdown::choose(int index) {
  // Listeners of onValueChanged run while the list is still open. If one of them calls hide, the
  // call below returns at once.
  setValue(index);
  hide();
}

bool Dropdown::handles(PointerEventType type) const {
  return Selectable::handles(type) || type == PointerEventType::Click;
}

void Dropdown::onPointerClick(PointerEvent& e) {
  e.use();
  if (!interactable) return;
  if (!expanded_) {
    show();
    return;
  }
  // A tap on the open list itself (between rows) climbs up to here; it keeps the list open.
  RectTransform* list = listTemplate.get();
  if (list && e.target && e.target->transform().isChildOf(list->transform())) return;
  hide();
}

void Dropdown::onDisable() {
  // Closing first also removes the blocker, which lives under the root canvas and so would not
  // disappear along with this object.
  hide();
  Selectable::onDisable();
}

void Dropdown::onDestroy() { hide(); }

void Dropdown::describe(Fields& f) {
  Selectable::describe(f);
  f("options", options);
  f("captionText", captionText);
  f("listTemplate", listTemplate);
  f("itemTemplate", itemTemplate);
  f("createBlocker", createBlocker);
  f("value", value_);
}

}  // namespace engine
