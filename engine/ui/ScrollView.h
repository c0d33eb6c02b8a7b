#pragma once
// A view onto content larger than itself, scrolled by a scrollbar or by dragging the content with
// a finger. The scrollbar holds the place: 0 shows the start of the content, 1 its end. Each
// frame (after the frame updates) the content is moved to the scrollbar's value and the handle
// sized to the share of the content in view.
//
// The content is a child anchored and pivoted at the view's start (its left edge, or its top edge
// when `vertical`); its size along the axis is what scrolls. Put a RectMask on the view so only
// the part inside shows. A drag that starts on a button of the content scrolls and cancels that
// button's click. Without a scrollbar the content stays at its start.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class ScrollView : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<Scrollbar> scrollbar;
  /// Scrolls up and down instead of sideways.
  bool vertical = false;

  /// How far the content reaches past the view along the axis, in the view's units; 0 when it fits.
  float overflow();
  /// Moves the content to the scrollbar's value and sizes the handle; the frame does it too.
  void sync();

  bool handles(PointerEventType type) const override;
  void onBeginDrag(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;
  void onStart() override;
  void onLateUpdate() override;
  void describe(Fields& f) override;

 private:
  float along(glm::vec2 v) const { return vertical ? v.y : v.x; }
};

}  // namespace engine
