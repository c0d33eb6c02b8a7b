/*
 * Lists the UI component types under the names the registry knows them by. Adding a component
 * takes its include and a line here. Selectable and Graphic have no entry, as they serve as bases
 * for types that do.
 */
#include "engine/ui/UiComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CameraImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleOnClick.h"

namespace engine {

// The names are plain strings, separate from the class names: renaming a class leaves them as they
// are, while changing a string breaks scene files that use the old one.
void registerUiComponents(ComponentRegistry& registry) {
  registry.registerComponent<Canvas>("Canvas");
  registry.registerComponent<RectTransform>("RectTransform");
  registry.registerComponent<Image>("Image");
  registry.registerComponent<CameraImage>("CameraImage");
  registry.registerComponent<Text>("Text");
  registry.registerComponent<Button>("Button");
  registry.registerComponent<EventTrigger>("EventTrigger");
  registry.registerComponent<Slider>("Slider");
  registry.registerComponent<Scrollbar>("Scrollbar");
  registry.registerComponent<ScrollView>("ScrollView");
  registry.registerComponent<LayoutGroup>("LayoutGroup");
  registry.registerComponent<RectMask>("RectMask");
  registry.registerComponent<Toggle>("Toggle");
  registry.registerComponent<ToggleOnClick>("ToggleOnClick");
  registry.registerComponent<Dropdown>("Dropdown");
}

}  // namespace engine
