#pragma once
// The UI stage of the frame: pointer events for the canvases (stage 4, before the components'
// frame hooks) and drawing them (stage 8).
//
// Pointers: the platform's events (`handle`), and the same events injected by automation and
// tests (`pointerDown` / `pointerMove` / `pointerUp`), are queued and delivered in order at the
// next pointer stage. Each finger is followed on its own, so one finger can hold a pedal while
// another turns a wheel. A finger going down hits the top-most raycast target under it: canvases
// by sort order (then hierarchy order), within a canvas later siblings and deeper children
// first, only on active objects. How the events then travel is described in PointerHandler.h.
//
// Drawing: every active canvas, in sort order, depth first in child order, goes through the
// renderer's 2D quad call, between the renderer's begin() and end(): either as an overlay of the
// frame's owner (`draw`), or from this stage when a renderer is set and already in its frame.
// Without a renderer (headless) nothing is drawn, while layout and hit-testing work the same.
// Under a RectMask, elements draw and are hit only inside the mask's rectangle.

#include "engine/core/Subsystem.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiPainter.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Font;
class Object;
class Renderer;
class Texture;
class World;

class UiSystem : public Subsystem {
 public:
  /// The finger number of automation presses (`press`), apart from every real finger.
  static constexpr int kAutomationFinger = -1;

  /// Add it to the world (`world.addSubsystem`) for it to take part in frames.
  explicit UiSystem(World& world);
  ~UiSystem() override;

  /// Screen pixels a finger must move from where it went down before a drag begins.
  float dragThreshold = 10;

  /// The screen the canvases lay themselves out for (1920×1080 until told otherwise).
  glm::vec2 screenSize() const { return screen_; }
  void setScreenSize(int width, int height);

  /// Queues pointer events for the next pointer stage, at screen pixels from the top left.
  void pointerDown(int finger, float x, float y);
  void pointerMove(int finger, float x, float y);
  void pointerUp(int finger, float x, float y);
  /// Takes a platform event: pointer events are queued, a resize changes the screen size, the
  /// rest are not the UI's.
  void handle(const InputEvent& event);
  bool fingerDown(int finger) const { return fingers_.count(finger) != 0; }

  /// The element a finger going down at this point would press, or null.
  Object* hit(glm::vec2 screenPoint);
  /// The on-screen centre of an element (rotation and scale included); nothing outside a canvas.
  std::optional<glm::vec2> screenPointOf(Object& object);
  /// Clicks an element at once, as a finger going down and up at its centre would, delivering
  /// down, up and click from that element whatever lies on top of it. False, with the reason in
  /// `error` and the log, when the object is inactive, not in a canvas, takes no pointer events,
  /// or its control is not interactable.
  bool press(Object& object, std::string* error = nullptr);

  /// Textures that pictures name. The source, when set, is asked for names not added here.
  void addTexture(std::string name, std::shared_ptr<const Texture> texture);
  void setTextureSource(std::function<std::shared_ptr<const Texture>(std::string_view)> source);
  /// The texture of an asset name, or null (warned once per name).
  std::shared_ptr<const Texture> texture(std::string_view name);

  /// The font every text uses: the system's CJK-capable font unless one is set.
  Font& font();
  void setFont(std::shared_ptr<Font> font);
  std::uint64_t fontVersion() const { return fontVersion_; }
  /// The texture mirroring a page of the font's glyph atlas; updated after each paint.
  const Texture* atlasTexture(int page);

  /// The renderer `render()` draws with; null (headless) draws nothing.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  /// Submits every canvas to a renderer that is inside its frame (between begin and end).
  void draw(Renderer& renderer);
  /// Lays out and paints every canvas into a painter without submitting it.
  UiPainter paint();
  /// Shows each control's state on its graphic and places slider and scrollbar parts.
  void refreshControls();

  void pointerEvents() override;
  void render() override;

 private:
  struct Element {
    Object* object;
    RectGeometry geometry;
    /// Screen pixels the element may draw in and be touched in (RectMask); none: anywhere.
    std::optional<Rect> clip;
  };
  struct Layer {
    int sortOrder;
    std::vector<Element> elements;
  };
  struct Finger {
    Ref<Object> pressed;
    Ref<Object> clickTarget;
    glm::vec2 pressPosition{0, 0};
    glm::vec2 position{0, 0};
    bool dragging = false;
    bool clickCancelled = false;
  };

  std::vector<Layer> collect();
  void process(const InputEvent& event);
  void down(int finger, glm::vec2 p);
  void move(int finger, glm::vec2 p);
  void up(int finger, glm::vec2 p, bool cancelled);
  PointerEvent record(int finger, const Finger& f) const;
  /// Delivers along the climb from `start`; returns the first object whose handler heard it.
  Object* deliver(PointerEventType type, Object& start, PointerEvent event);
  /// The nearest object from `start` upwards with an enabled handler taking `type`.
  static Object* nearestHandler(Object& start, PointerEventType type);
  void syncAtlas();

  World& world_;
  glm::vec2 screen_{1920, 1080};
  std::vector<InputEvent> queue_;
  std::map<int, Finger> fingers_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
  std::function<std::shared_ptr<const Texture>(std::string_view)> textureSource_;
  std::set<std::string, std::less<>> missingTextures_;
  std::shared_ptr<Font> font_;
  std::uint64_t fontVersion_ = 0;
  std::vector<std::unique_ptr<Texture>> atlas_;
  std::vector<std::uint64_t> atlasGeneration_;
  Renderer* renderer_ = nullptr;
  bool warnedOutsideFrame_ = false;
};

}  // namespace engine
