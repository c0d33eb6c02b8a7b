#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

World::World(std::uint64_t seed)
    : random_(seed), activeScene_(std::make_unique<Scene>("")), keptScene_(std::make_unique<Scene>("KeptAcrossLoads", true)) {}

World::~World() { destroyAll(); }

void World::destroyAll() {
  // Like a scene unload, so every component hears its hooks while the rest of the world exists.
  for (Object* root : roots()) destroyNow(*root);
  objects_.clear();
  components_.clear();
  pendingCreate_.clear();
  pendingDestroy_.clear();
}

Object& World::createObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<Object>(new Object(*this, activeScene_.get(), nextObjectId_++, std::move(name)));
  Object& o = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    o.transform().setParent(parent, false);
  }
  return o;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  for (const auto& o : objects_) {
    if (o->alive() && !o->transform().parent()) out.push_back(o.get());
  }
  return out;
}

void World::destroy(Object& object, float delaySeconds) {
  if (!object.alive()) return;
  if (delaySeconds <= 0) object.destroyRequested_ = true;
  pendingDestroy_.push_back({object.life(), &object, nullptr, time_.time() + std::max(0.f, delaySeconds)});
}

void World::destroy(Component& component, float delaySeconds) {
  if (!component.alive()) return;
  pendingDestroy_.push_back({component.life(), nullptr, &component, time_.time() + std::max(0.f, delaySeconds)});
}

void World::keepOnLoad(Object& object) {
  Transform& root = object.transform().root();
  if (&root != &object.transform()) {
    logWarning("'{}' is not a root; keeping its whole tree from '{}'", object.path(), root.object().name());
  }
  root.object().scene_ = keptScene_.get();
}

Object* World::findObject(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->alive() && o->activeInHierarchy() && o->name() == name) return o.get();
  }
  return nullptr;
}

Object* World::findPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Several roots may share a name; the path decides which one is meant.
  for (const auto& o : objects_) {
    if (!o->alive() || o->transform().parent() || o->name() != rootName) continue;
    if (Transform* t = o->transform().find(rest)) return &t->object();
  }
  return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->alive() && o->activeInHierarchy() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto& o : objects_) {
    if (o->alive() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  }
  return out;
}

void World::registerScene(std::string name, SceneBuilder build) { sceneBuilders_[std::move(name)] = std::move(build); }

bool World::hasScene(std::string_view name) const { return sceneBuilders_.find(name) != sceneBuilders_.end(); }

std::vector<std::string> World::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& [name, build] : sceneBuilders_) out.push_back(name);
  return out;
}

void World::loadScene(std::string name) {
  if (!hasScene(name)) {
    logError("no scene named '{}'; staying in '{}'", name, activeScene_->name());
    return;
  }
  pendingScene_ = std::move(name);
}

World::Batch::~Batch() {
  if (--world_.batchDepth_ == 0) world_.flushBatch();
}

void World::registerComponent(Component& component) {
  components_.push_back({&component, component.life()});
  if (batchDepth_ > 0) {
    pendingCreate_.push_back({&component, component.life()});
  } else {
    runCreateHooks(component);
  }
}

void World::runCreateHooks(Component& c) {
  if (c.created_ || !c.alive()) return;
  c.created_ = true;
  c.onCreate();
  if (c.alive() && c.enabled_ && c.object().activeInHierarchy() && !c.enableHookRan_) {
    c.enableHookRan_ = true;
    c.onEnable();
  }
}

void World::flushBatch() {
  std::vector<Entry> pending;
  pending.swap(pendingCreate_);
  for (const Entry& e : pending) {
    if (*e.life) runCreateHooks(*e.component);
  }
}

void World::addSubsystem(Subsystem& subsystem) {
  if (std::find(subsystems_.begin(), subsystems_.end(), &subsystem) == subsystems_.end()) {
    subsystems_.push_back(&subsystem);
  }
}

void World::removeSubsystem(Subsystem& subsystem) { std::erase(subsystems_, &subsystem); }

void World::startIfNeeded(Component& c) {
  if (c.started_) return;
  c.started_ = true;
  c.onStart();
}

template <class F>
void World::forEachActive(F&& f) {
  // Components added while this runs wait for the next pass; they have not had their start yet.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = components_[i];
    if (!*e.life || !e.component->created_ || !e.component->isActiveAndEnabled()) continue;
    f(*e.component);
  }
}

// The frame order. Everything the engine does in a frame happens in these stages, in this order;
// tests pin it, and game logic is written against it.
void World::frame(double realSeconds) {
  time_.beginFrame(realSeconds);

  // (1) Input events.
  for (Subsystem* s : subsystems_) s->readInput();

  // (2) Fixed physics steps, as many as scaled time has accumulated (none at time scale 0).
  physicsAccumulator_ += time_.deltaTime_;
  const double step = time_.fixedDeltaTime();
  // A little slack, so frame lengths that are whole multiples of the step do not lose one to rounding.
  while (physicsAccumulator_ >= step - 1e-9) {
    physicsAccumulator_ -= step;
    physicsStep();
  }

  // (3) Start hooks of components that have not had theirs.
  forEachActive([this](Component& c) { startIfNeeded(c); });

  // (4) UI pointer events, then frame hooks.
  for (Subsystem* s : subsystems_) s->pointerEvents();
  forEachActive([this](Component& c) {
    startIfNeeded(c);
    if (c.isActiveAndEnabled()) c.onUpdate();
  });

  // (5) Routines and delayed calls that are due.
  routines_.runFrame();
  delayedCalls_.run();

  // (6) After-all-updates hooks.
  forEachActive([](Component& c) {
    if (c.started_) c.onLateUpdate();
  });

  // (7) Animation and IK.
  for (Subsystem* s : subsystems_) s->animate();

  // (8) Rendering.
  for (Subsystem* s : subsystems_) s->render();

  // (9) Destructions, a pending scene load, then the subsystems' end of frame.
  endOfFrame();
}

void World::physicsStep() {
  time_.beginPhysicsStep();
  forEachActive([this](Component& c) {
    startIfNeeded(c);
    if (c.isActiveAndEnabled()) c.onPhysicsStep();
  });
  const float step = time_.fixedDeltaTime();
  for (Subsystem* s : subsystems_) s->simulate(step);
  time_.endPhysicsStep();
  // Routines resumed right after the step still see the step length as their frame time.
  time_.inPhysicsStep_ = true;
  routines_.runAfterPhysicsStep();
  time_.inPhysicsStep_ = false;
}

void World::runFrames(int count, double frameSeconds) {
  for (int i = 0; i < count && !quitRequested_; ++i) frame(frameSeconds);
}

void World::endOfFrame() {
  // Destructions requested by destroy hooks themselves are handled in the same pass.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    const TimedDestroy d = pendingDestroy_[i];
    if (!*d.life || d.due > time_.time()) continue;
    if (d.object) destroyNow(*d.object);
    else destroyNow(*d.component);
  }
  std::erase_if(pendingDestroy_, [&](const TimedDestroy& d) { return !*d.life; });

  if (!pendingScene_.empty()) performSceneLoad();

  std::erase_if(components_, [](const Entry& e) { return !*e.life; });
  for (Subsystem* s : subsystems_) s->endFrame();
}

void World::destroyNow(Object& object) {
  if (!object.alive()) return;
  // Collect the tree first: hooks below may re-parent or destroy parts of it.
  std::vector<Object*> tree;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    const auto& ch = o->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->object());
  }
  std::vector<std::shared_ptr<bool>> lives;
  for (Object* o : tree) lives.push_back(o->life());

  for (std::size_t i = 0; i < tree.size(); ++i) {
    if (!*lives[i]) continue;
    for (auto& c : tree[i]->components_) {
      if (c->alive() && c->enableHookRan_) {
        c->enableHookRan_ = false;
        c->onDisable();
      }
    }
  }
  for (std::size_t i = 0; i < tree.size(); ++i) {
    if (!*lives[i]) continue;
    for (auto& c : tree[i]->components_) {
      if (!c->alive()) continue;
      routines_.stopAll(*c);
      delayedCalls_.cancel(*c, {});
      if (c->created_) c->onDestroy();
      c->markDestroyed();
    }
    tree[i]->markDestroyed();
  }

  object.transform().detachFromParent();
  // Unhook children from each other so no transform points at freed memory while they go.
  for (Object* o : tree) {
    o->transform().parent_ = nullptr;
    o->transform().children_.clear();
  }
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
}

void World::destroyNow(Component& c) {
  if (!c.alive()) return;
  if (c.enableHookRan_) {
    c.enableHookRan_ = false;
    c.onDisable();
  }
  routines_.stopAll(c);
  delayedCalls_.cancel(c, {});
  if (c.created_) c.onDestroy();
  c.markDestroyed();
  auto& list = c.object().components_;
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::performSceneLoad() {
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) return;

  for (Object* root : roots()) {
    if (root->alive() && root->scene_ != keptScene_.get()) destroyNow(*root);
  }
  std::erase_if(components_, [](const Entry& e) { return !*e.life; });
  activeScene_ = std::make_unique<Scene>(name);
  // Scaled waits of the kept objects' routines go on across the load; nothing else carries over.
  {
    Batch batch(*this);
    SceneBuilder build = it->second;
    build(*this);
  }
  ++sceneLoads_;
}

}  // namespace engine
