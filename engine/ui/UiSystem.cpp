/*
 * Pointer input waits in queue_ until pointerEvents() replays it through down(), move() and up(),
 * which keep one Finger record per finger id between calls. Hit-testing and painting both start
 * from collect(), which flattens the canvases into sorted layers of elements with geometry and
 * clip. paint() walks that list forwards and hit() backwards, so what is drawn last is hit first.
 * deliver() then carries an event from the pressed element up to its root canvas. Font atlas pages
 * are mirrored into textures on demand, and syncAtlas() must run after the graphics have painted
 * and before the renderer reads the pages.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {
namespace {

// The screen box around an element, the area a mask on it lets its descendants use.
Rect screenBox(const RectGeometry& g) {
  // Rotation can put any corner at any extreme, so all four are scanned. A square with a half
  // diagonal of 10, turned 45 degrees around (50, 50), gives the box 40, 40, 20, 20.
  const std::array<glm::vec2, 4> q = g.screenQuad();
  glm::vec2 lo = q[0], hi = q[0];
  for (const glm::vec2& c : q) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect overlap(const Rect& a, const Rect& b) {
  const glm::vec2 lo = glm::max(a.min(), b.min());
  const glm::vec2 hi = glm::min(a.max(), b.max());
  return {lo.x, lo.y, std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y)};
}

// What the children of an element may use: its own clip, narrowed by a mask on it.
std::optional<Rect> clipForChildren(const Object& object, const RectGeometry& g, const std::optional<Rect>& clip) {
  const RectMask* mask = object.getComponent<RectMask>();
  if (!mask || !mask->enabled() || !g.valid) return clip;
  const Rect box = screenBox(g);
  // Nested masks can only narrow: a clip of 0..100 and a box of 50..150 leave 50..100.
  return clip ? overlap(*clip, box) : box;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

UiSystem::~UiSystem() = default;  // here, where the atlas's Texture is complete

void UiSystem::setScreenSize(int width, int height) {
  // One bad side rejects both, so 800x0 leaves the old width in place too.
  if (width <= 0 || height <= 0) {
    logWarning("UI screen size {}x{} ignored; keeping {}x{}", width, height, screen_.x, screen_.y);
    return;
  }
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

void UiSystem::pointerDown(int finger, float x, float y) {
  queue_.push_back({InputEvent::Type::PointerDown, Key::Unknown, finger, x, y});
}

void UiSystem::pointerMove(int finger, float x, float y) {
  queue_.push_back({InputEvent::Type::PointerMove, Key::Unknown, finger, x, y});
}

void UiSystem::pointerUp(int finger, float x, float y) {
  queue_.push_back({InputEvent::Type::PointerUp, Key::Unknown, finger, x, y});
}

void UiSystem::handle(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerMove:
    case InputEvent::Type::PointerUp: queue_.push_back(event); break;
    // A resize applies at once while pointer events wait, so events queued before it are processed
    // with the new size already set.
    case InputEvent::Type::Resize: setScreenSize(event.width, event.height); break;
    default: break;
  }
}

// Built afresh on each call, so it shows the tree as it is now. The elements hold raw object
// pointers and are good only while those objects live.
std::vector<UiSystem::Layer> UiSystem::collect() {
  struct Start {
    Canvas* canvas;
    RectGeometry parent;
  };
  std::vector<Start> starts;
  for (Canvas* c : world_.findAll<Canvas>()) {
    if (c->enabled() && c->isRoot()) starts.push_back({c, {}});
  }
  std::vector<Layer> layers;
  // Canvases that override sorting are found while walking their parents' trees and appended
  // here, to be walked as layers of their own.
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // The vector can reallocate as the walk below appends to it, so it is read by index and no
    // reference into it is kept.
    Canvas* canvas = starts[i].canvas;
    Layer layer{canvas->sortOrder, {}};
    Object& top = canvas->object();
    RectGeometry g;
    if (canvas->isRoot()) {
      g = canvas->rootGeometry();
    } else if (RectTransform* rt = top.getComponent<RectTransform>()) {
      // A nested canvas is placed against the geometry saved when its parent was walked; without a
      // RectTransform it takes that geometry whole.
      g = rt->place(starts[i].parent);
    } else {
      g = starts[i].parent;
    }
    std::vector<Element> stack{{&top, g, std::nullopt}};
    while (!stack.empty()) {
      // A copy, because the pop and the pushes below would invalidate a reference into the stack.
      Element e = stack.back();
      stack.pop_back();
      // Appending on the pop puts a parent before its children and a whole subtree before the next
      // sibling: A with children B and C, and D under B, comes out as A, B, D, C.
      layer.elements.push_back(e);
      const std::optional<Rect> clip = clipForChildren(*e.object, e.geometry, e.clip);
      const auto& children = e.object->transform().children();
      // Pushed last to first, so they come off the stack in child order.
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Object& child = (*it)->object();
        // Nothing below a skipped child is pushed, so an inactive object or a disabled canvas
        // drops its whole subtree.
        if (!child.activeInHierarchy()) continue;
        if (Canvas* c = child.getComponent<Canvas>()) {
          if (!c->enabled()) continue;
          // An enabled nested canvas that does not override sorting falls through and stays an
          // ordinary element of this layer.
          if (c->overrideSorting) {
            starts.push_back({c, e.geometry});
            continue;
          }
        }
        RectTransform* rt = child.getComponent<RectTransform>();
        stack.push_back({&child, rt ? rt->place(e.geometry) : e.geometry, clip});
      }
    }
    layers.push_back(std::move(layer));
  }
  // Nested layers were discovered in hierarchy order, which breaks ties between equal orders.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
  return layers;
}

// Returns the element that carries the graphic, which need not have a handler; down() and
// deliver() climb from it to find one.
Object* UiSystem::hit(glm::vec2 p) {
  std::vector<Layer> layers = collect();
  for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
    for (auto e = l->elements.rbegin(); e != l->elements.rend(); ++e) {
      if (e->clip && !e->clip->contains(p)) continue;
      for (Graphic* g : e->object->getComponents<Graphic>()) {
        // A graphic that fails one of these tests lets the point through to whatever was painted
        // before it.
        if (g->raycastTarget && g->isActiveAndEnabled() && g->raycast(p, e->geometry)) return e->object;
      }
    }
  }
  return nullptr;
}

std::optional<glm::vec2> UiSystem::screenPointOf(Object& object) {
  const RectGeometry g = RectTransform::geometryOf(object);
  if (!g.valid) return std::nullopt;
  return g.screenCentre();
}

// The climb begins with the start object itself and ends after the root canvas has been looked at,
// so a handler on that canvas still counts.
Object* UiSystem::nearestHandler(Object& start, PointerEventType type) {
  for (Transform* t = &start.transform(); t; t = t->parent()) {
    Object& o = t->object();
    for (PointerHandler* h : o.getComponents<PointerHandler>()) {
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->isActiveAndEnabled() && h->handles(type)) return &o;
    }
    if (Canvas* c = o.getComponent<Canvas>(); c && c->isRoot()) break;
  }
  return nullptr;
}

// The event is a copy, so each delivery starts unused, while the handlers along one climb share it
// and stop the climb by marking it used. The returned object is the first that heard the event,
// which may lie below the one that used it.
Object* UiSystem::deliver(PointerEventType type, Object& start, PointerEvent event) {
  event.used = false;
  event.target = &start;
  Object* first = nullptr;
  for (Transform* t = &start.transform(); t && !event.used; t = t->parent()) {
    Object& o = t->object();
    world_.forEachLive(o.components(), [&](Component& c) {
      auto* h = dynamic_cast<PointerHandler*>(&c);
      // True moves on to the next component; false, once the event is used, ends the walk.
      if (!h || !c.isActiveAndEnabled() || !h->handles(type)) return true;
      if (!first) first = &o;
      h->receive(type, event);
      return !event.used;
    });
    // The climb ends at the canvas: objects above it are not part of the UI.
    if (Canvas* c = o.getComponent<Canvas>(); c && c->isRoot()) break;
  }
  return first;
}

// Leaves delta at its default for move() to fill in; deliver() sets the target and the used flag.
PointerEvent UiSystem::record(int finger, const Finger& f) const {
  PointerEvent e;
  e.finger = finger;
  e.position = f.position;
  e.pressPosition = f.pressPosition;
  e.dragging = f.dragging;
  return e;
}

void UiSystem::down(int finger, glm::vec2 p) {
  if (fingers_.count(finger)) {
    // A down we never heard come up (a lost event): end the old press without a click.
    logDebug("finger {} went down again without coming up; ending its earlier press", finger);
    // With the stored position and the cancelled flag, the old press still gets its EndDrag, if it
    // was dragging, and its Up, but neither an extra move nor a Click.
    up(finger, fingers_[finger].position, true);
  }
  Finger f;
  f.pressPosition = f.position = p;
  Object* pressed = hit(p);
  f.pressed.reset(pressed);
  if (pressed) f.clickTarget.reset(nearestHandler(*pressed, PointerEventType::Click));
  // Stored before Down is delivered, so a handler that asks fingerDown() finds the finger already
  // down.
  fingers_[finger] = f;
  if (pressed) deliver(PointerEventType::Down, *pressed, record(finger, f));
}

void UiSystem::move(int finger, glm::vec2 p) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;  // hovering: the UI reacts to fingers that are down only
  Finger& f = it->second;
  const glm::vec2 delta = p - f.position;
  if (delta == glm::vec2(0)) return;
  // Updated even before a drag begins, so delta covers the last step only: pressed at x 0, then
  // moved to 6 and to 12 with a threshold of 10, the drag begins with a delta of 6.
  f.position = p;
  Object* pressed = f.pressed.get();
  // Measured from the press point, so jitter around it does not add up. Once set, dragging lasts
  // until the release, even if the finger returns.
  const bool starts = !f.dragging && glm::distance(p, f.pressPosition) >= dragThreshold;
  if (starts) f.dragging = true;
  if (!pressed || !f.dragging) return;
  PointerEvent e = record(finger, f);
  e.delta = delta;
  if (starts) {
    Object* taker = deliver(PointerEventType::BeginDrag, *pressed, e);
    // A list that takes the drag from a button inside it cancels the button's click; a click
    // target that takes the drag itself keeps its click.
    if (taker && taker != f.clickTarget.get()) f.clickCancelled = true;
    // A handler may have ended this finger (a re-entrant release); look it up again.
    it = fingers_.find(finger);
    if (it == fingers_.end() || !it->second.pressed) return;
  }
  // The move that begins a drag is also its first Drag, with the same delta, so that step is not
  // lost.
  deliver(PointerEventType::Drag, *pressed, e);
}

void UiSystem::up(int finger, glm::vec2 p, bool cancelled) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) {
    logDebug("finger {} came up without having gone down; ignored", finger);
    return;
  }
  // A release at a new place is played as a move first. With the default threshold, a press at x 0
  // released at x 30 without moves between still gives BeginDrag, Drag, EndDrag and Up.
  if (!cancelled && p != it->second.position) {
    move(finger, p);
    it = fingers_.find(finger);
    if (it == fingers_.end()) return;
  }
  const Finger f = it->second;
  // Erased before any handler runs, so the finger already counts as up for them; the copy above
  // carries the rest of the release.
  fingers_.erase(it);
  Object* pressed = f.pressed.get();
  if (!pressed) return;
  const PointerEvent e = record(finger, f);
  if (f.dragging) deliver(PointerEventType::EndDrag, *pressed, e);
  // The Ref is read again because an EndDrag handler may have destroyed the object.
  if (Object* still = f.pressed.get()) deliver(PointerEventType::Up, *still, e);
  if (cancelled || f.clickCancelled) return;
  Object* target = f.clickTarget.get();
  // Tested after Up, so it sees the layout the handlers left. The release may land on a different
  // element than the press, as long as it belongs to the click target; something else lying on top
  // prevents the click.
  Object* over = hit(p);
  if (target && over && over->transform().isChildOf(target->transform())) {
    deliver(PointerEventType::Click, *target, e);
  }
}

void UiSystem::process(const InputEvent& event) {
  const glm::vec2 p{event.x, event.y};
  switch (event.type) {
    case InputEvent::Type::PointerDown: down(event.finger, p); break;
    case InputEvent::Type::PointerMove: move(event.finger, p); break;
    case InputEvent::Type::PointerUp: up(event.finger, p, false); break;
    default: break;
  }
}

// Bypasses the queue, the finger records and hit(). All checks come before the first delivery, so
// false means that no handler was called.
bool UiSystem::press(Object& object, std::string* error) {
  auto fail = [&](std::string why) {
    logWarning("cannot press '{}': {}", object.path(), why);
    if (error) *error = std::move(why);
    return false;
  };
  if (!object.alive() || object.destroyRequested()) return fail("it is being destroyed");
  if (!object.activeInHierarchy()) return fail("it is inactive");
  const std::optional<glm::vec2> centre = screenPointOf(object);
  if (!centre) return fail("it is not inside a canvas");
  Object* clickTarget = nearestHandler(object, PointerEventType::Click);
  Object* downTarget = nearestHandler(object, PointerEventType::Down);
  if (!clickTarget && !downTarget) return fail("nothing on it or above it takes pointer events");
  Object* control = clickTarget ? clickTarget : downTarget;
  if (const Selectable* s = control->getComponent<Selectable>(); s && !s->interactable) {
    return fail(fmt::format("'{}' is not interactable", control->path()));
  }
  Finger f;
  f.position = f.pressPosition = *centre;
  const PointerEvent e = record(kAutomationFinger, f);
  const Ref<Object> keep(object);
  deliver(PointerEventType::Down, object, e);
  // If a handler removed the object, the remaining events are dropped, yet the press still returns
  // true.
  if (keep) deliver(PointerEventType::Up, object, e);
  if (clickTarget && keep) deliver(PointerEventType::Click, *clickTarget, e);
  return true;
}

void UiSystem::addTexture(std::string name, std::shared_ptr<const Texture> texture) {
  // Must come before the next line, which moves the name away.
  missingTextures_.erase(name);
  textures_[std::move(name)] = std::move(texture);
}

void UiSystem::setTextureSource(std::function<std::shared_ptr<const Texture>(std::string_view)> source) {
  textureSource_ = std::move(source);
  // The new source may know names the old one lacked, so they are asked for again. Textures
  // already found stay cached.
  missingTextures_.clear();
}

std::shared_ptr<const Texture> UiSystem::texture(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (missingTextures_.count(name)) return nullptr;
  std::shared_ptr<const Texture> found = textureSource_ ? textureSource_(name) : nullptr;
  if (found) {
    textures_.emplace(std::string(name), found);
    return found;
  }
  // Remembering the miss keeps the source and the log from being asked again on every paint, until
  // addTexture() or setTextureSource() forgets it.
  missingTextures_.emplace(name);
  logWarning("no texture named '{}'; images showing it are drawn in plain colour", name);
  return nullptr;
}

Font& UiSystem::font() {
  if (!font_) {
    font_ = std::make_shared<Font>(Font::system());
    // Loading the default font counts as a change too: the version goes from 0 to 1 on first use.
    ++fontVersion_;
  }
  return *font_;
}

void UiSystem::setFont(std::shared_ptr<Font> font) {
  if (!font) {
    logWarning("UiSystem::setFont given no font; keeping the current one");
    return;
  }
  font_ = std::move(font);
  ++fontVersion_;
  // The textures mirror the old font's pages. Both vectors share the page index and are cleared
  // together; pointers handed out by atlasTexture() end here.
  atlas_.clear();
  atlasGeneration_.clear();
}

const Texture* UiSystem::atlasTexture(int page) {
  GlyphAtlas& atlas = font().atlas();
  if (page < 0 || page >= atlas.pageCount()) return nullptr;
  const std::size_t i = static_cast<std::size_t>(page);
  // Asking for page 2 first makes three slots, with 0 and 1 left empty until they are asked for;
  // syncAtlas() skips empty slots.
  if (atlas_.size() <= i) {
    atlas_.resize(i + 1);
    atlasGeneration_.resize(i + 1, 0);
  }
  if (!atlas_[i]) {
    const GlyphAtlas::Page& source = atlas.page(page);
    atlas_[i] = std::make_unique<Texture>(source.width, source.height, glm::vec4(1, 1, 1, 0));
    atlas_[i]->name = fmt::format("glyph atlas page {}", page);
    atlas_[i]->wrap = Texture::Wrap::Clamp;
    atlas_[i]->setCoverage(0, 0, source.width, source.height, source.pixels);
    atlas_[i]->apply();
    atlasGeneration_[i] = source.generation;
    // The whole page was just copied, so its pending rectangle is dropped; left there, it would be
    // copied again at a later sync.
    atlas.takeDirty(page);
  }
  return atlas_[i].get();
}

void UiSystem::syncAtlas() {
  // Tests the member instead of calling font(), which would load a font that nothing has asked
  // for.
  if (!font_) return;
  GlyphAtlas& atlas = font_->atlas();
  std::vector<std::uint8_t> block;
  for (std::size_t i = 0; i < atlas_.size(); ++i) {
    if (!atlas_[i]) continue;
    const int page = static_cast<int>(i);
    const GlyphAtlas::Page& source = atlas.page(page);
    if (source.generation == atlasGeneration_[i]) continue;
    const AtlasRect d = atlas.takeDirty(page);
    atlasGeneration_[i] = source.generation;
    if (d.empty()) continue;
    block.resize(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
    for (int row = 0; row < d.height; ++row) {
      // Rows are packed without the page's stride. For a page 512 wide and a rectangle at x 10, y
      // 4 and 20 wide, row 0 is read from 4 * 512 + 10 = 2058 and row 1 from 2570, and they land
      // at 0 and 20.
      const std::uint8_t* from = &source.pixels[static_cast<std::size_t>(d.y + row) * static_cast<std::size_t>(source.width) +
                                                static_cast<std::size_t>(d.x)];
      std::copy(from, from + d.width, &block[static_cast<std::size_t>(row) * static_cast<std::size_t>(d.width)]);
    }
    atlas_[i]->setCoverage(d.x, d.y, d.width, d.height, block);
    atlas_[i]->apply();
  }
}

void UiSystem::refreshControls() {
  for (Selectable* s : world_.findAll<Selectable>()) {
    if (s->enabled()) s->refresh();
  }
}

UiPainter UiSystem::paint() {
  refreshControls();
  UiPainter painter(this);
  for (const Layer& layer : collect()) {
    for (const Element& e : layer.elements) {
      // Set for each element, even to none, so the mask of the previous one does not carry over.
      painter.setClip(e.clip);
      for (Graphic* g : e.object->getComponents<Graphic>()) {
        if (g->isActiveAndEnabled()) g->paint(painter, e.geometry);
      }
    }
  }
  // Laying the texts out may have added glyphs; the renderer reads the pages at end().
  syncAtlas();
  return painter;
}

void UiSystem::draw(Renderer& renderer) {
  if (!renderer.inFrame()) {
    if (!warnedOutsideFrame_) {
      logWarning("the UI can only be drawn between the renderer's begin() and end(); nothing drawn");
      warnedOutsideFrame_ = true;
    }
    return;
  }
  paint().submit(renderer);
}

void UiSystem::pointerEvents() {
  refreshControls();
  std::vector<InputEvent> events;
  // Swapped out first, so events that handlers queue wait for the next stage instead of growing
  // the vector being walked.
  events.swap(queue_);
  for (const InputEvent& e : events) process(e);
}

void UiSystem::render() {
  if (renderer_) {
    draw(*renderer_);
  } else {
    // Without a renderer paint() is not reached from here, so the controls are refreshed directly.
    refreshControls();
  }
}

}  // namespace engine
