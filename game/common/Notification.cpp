#include "game/common/Notification.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// The parts of the panel a note touches; any of them may be missing from a scene.
struct PanelParts {
  engine::Text* message = nullptr;
  engine::Object* closeButton = nullptr;
  engine::Object* actionButton = nullptr;
};

engine::Object* childOf(engine::Object* parent, std::size_t i) {
  if (!parent) return nullptr;
  engine::Transform* child = parent->transform().child(i);
  return child ? &child->object() : nullptr;
}

// Opens the panel and finds its parts; null when there is no panel (the menu scene).
engine::Object* openPanel(PanelParts& parts) {
  engine::Object* panel = Notification::panel();
  if (!panel) return nullptr;
  if (!panel->activeSelf()) panel->setActive(true);
  engine::Object* frame = childOf(panel, 0);
  engine::Object* text = childOf(frame, 1);
  engine::Object* row = childOf(frame, 2);
  parts.message = text ? text->getComponentInChildren<engine::Text>(true) : nullptr;
  parts.closeButton = childOf(row, 1);
  parts.actionButton = childOf(row, 2);
  if (!parts.message || !parts.closeButton || !parts.actionButton) {
    engine::logWarning("message panel '{}' lacks its frame's message text or close and action buttons", panel->path());
  }
  return panel;
}

}  // namespace

TransfromObj Notification::GetTransformValues(const engine::Transform& transform) {
  return TransfromObj{transform.position(), transform.eulerAngles()};
}

void Notification::SetTransformValues(engine::Transform& transform, const TransfromObj& values) {
  // A body placed from a snapshot (a start pose, a spawn point, a restored save) jumps there:
  // it is neither shown sliding from where it was nor pulled back to it.
  if (auto* body = transform.object().getComponent<engine::RigidBody>()) {
    body->teleport(values.position, engine::eulerToQuat(values.rotation));
    return;
  }
  transform.setPosition(values.position);
  transform.setEulerAngles(values.rotation);
}

engine::Object* Notification::panel() { return s_panel.get(); }

void Notification::SetPanel(engine::Object* notificationPanel) { s_panel.reset(notificationPanel); }

void Notification::Note(std::string_view message) {
  PanelParts parts;
  if (!openPanel(parts)) return;
  if (parts.message) parts.message->text = std::string(message);
  // A pending action stays on the hidden action button until that button's next press.
  if (parts.actionButton) parts.actionButton->setActive(false);
  if (parts.closeButton) parts.closeButton->setActive(true);
}

void Notification::Note(std::string_view message, CommonDelgate action) {
  PanelParts parts;
  if (!openPanel(parts)) return;
  if (parts.message) parts.message->text = std::string(message);
  if (parts.closeButton) parts.closeButton->setActive(false);
  if (!parts.actionButton) return;
  parts.actionButton->setActive(true);
  engine::Button* button = parts.actionButton->getComponent<engine::Button>();
  if (!button) return;
  // Both entries are bound to one attachment token, so the detach step removes exactly this
  // note's action and itself, and the token lives only as long as the entries hold it.
  auto attachment = std::make_shared<engine::Trackable>();
  button->onClick.join(*attachment, [action = std::move(action)] { action(); });
  button->onClick.join(*attachment, [attachment, ref = engine::Ref<engine::Button>(button)] {
    if (engine::Button* b = ref.get()) Removelistoner(*b, *attachment);
  });
}

void Notification::Note(std::string_view message, const engine::Trackable& target, std::function<void()> action) {
  CommonDelgate bound;
  bound.join(target, std::move(action));
  Note(message, std::move(bound));
}

void Notification::Removelistoner(engine::Button& button, const engine::Trackable& attachment) {
  button.onClick.leave(attachment);
}

void Notification::SetActiveOther(engine::Object* off, engine::Object* on) {
  if (off) off->setActive(false);
  if (on) on->setActive(true);
}

int Notification::GetEnumIndex(ProductNames value) {
  const std::string_view name = ProductName(value);
  if (name.empty()) return 0;
  for (std::size_t i = 0; i < kProductNames.size(); ++i) {
    if (kProductNames[i] == name) return static_cast<int>(i);
  }
  return 0;
}
