#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

// After this many passes of one teardown, roots that its hooks make are refused.
constexpr int kTeardownPasses = 4;

// Adds the time until it goes out of scope to a stage's field, when a profile is attached.
class Stopwatch {
 public:
  explicit Stopwatch(double* into) : into_(into) {
    if (into_) start_ = std::chrono::steady_clock::now();
  }
  ~Stopwatch() {
    if (into_) *into_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  Stopwatch(const Stopwatch&) = delete;
  Stopwatch& operator=(const Stopwatch&) = delete;

 private:
  double* into_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

World::World(std::uint64_t seed)
    : random_(seed), activeScene_(std::make_unique<Scene>("")), keptScene_(std::make_unique<Scene>("KeptAcrossLoads", true)) {}

World::~World() {
  destroyAll();
  // Subsystems that outlive the world must not leave it later.
  for (Subsystem* s : subsystems_) s->world_ = nullptr;
}

Subsystem::~Subsystem() {
  if (world_) world_->removeSubsystem(*this);
}

void World::destroyAll() {
  // Like a scene unload, so every component hears its hooks while the rest of the world exists.
  tearDown([](const Object&) { return true; });
  pendingCreate_.clear();
  pendingDestroy_.clear();
  compact();
}

Object& World::createObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<Object>(new Object(*this, activeScene_.get(), nextObjectId_++, std::move(name)));
  Object& o = *object;
  objects_.push_back(std::move(object));
  const bool underDying = parent && (parent->object().dying() || !parent->object().alive());
  if (underDying || (!parent && refuseRoots_)) {
    if (underDying) {
      logError("'{}' is being destroyed; '{}' is not created under it", parent->object().path(), o.name());
    } else {
      logError("'{}' is not created: the scene it would belong to is being torn down", o.name());
    }
    // Handed back already destroyed, so the caller holds something real that every reference
    // reads as gone.
    o.teardown_ = Object::Teardown::Destroying;
    o.setActiveInHierarchy(false);
    o.markDestroyed();
    compactionDue_ = true;
    return o;
  }
  if (parent) o.transform().setParent(parent, false);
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

void World::registerComponent(Component& c) {
  c.order_ = nextOrder_++;
  if (c.stages_ & kUpdateStage) updateList_.push_back(&c);
  if (c.stages_ & kPhysicsStage) physicsList_.push_back(&c);
  if (c.stages_ & kLateUpdateStage) lateList_.push_back(&c);
  if (batchDepth_ > 0) {
    pendingCreate_.push_back({&c, c.life()});
  } else {
    runCreateHooks(c);
  }
}

void World::runCreateHooks(Component& c) {
  if (c.created_ || !c.alive()) return;
  c.setFlag(c.created_, true);
  c.onCreate();
  if (c.alive() && c.enabled_ && c.objectActive_) c.runEnable();
}

void World::flushBatch() {
  std::vector<Entry> pending;
  pending.swap(pendingCreate_);
  for (const Entry& e : pending) {
    if (Lives::live(e.life)) runCreateHooks(*e.component);
  }
}

void World::queueStart(Component& c) {
  c.startQueued_ = true;
  unstarted_.push_back(&c);
}

void World::bury(std::unique_ptr<Component> c) {
  c->setFlag(c->dying_, true);
  c->markDestroyed();
  buried_.push_back(std::move(c));
  compactionDue_ = true;
}

void World::addSubsystem(Subsystem& subsystem) {
  if (subsystem.world_ == this) return;
  if (subsystem.world_) subsystem.world_->removeSubsystem(subsystem);
  subsystem.world_ = this;
  subsystems_.push_back(&subsystem);
}

void World::removeSubsystem(Subsystem& subsystem) {
  if (subsystem.world_ != this) return;
  subsystem.world_ = nullptr;
  std::erase(subsystems_, &subsystem);
}

void World::start(Component& c) {
  c.setFlag(c.started_, true);
  c.onStart();
}

template <class Call>
void World::runPass(const std::vector<Component*>& list, bool starts, Call&& call) {
  Busy busy(busy_);
  // Components that join while this runs wait for the next pass: they have had no start yet.
  std::vector<Component*> starting;
  if (starts && !unstarted_.empty()) {
    starting.swap(unstarted_);
    std::sort(starting.begin(), starting.end(), [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  }
  std::size_t next = 0;
  // Starts the waiting components that come before `order`; one that is inactive again leaves
  // the queue, and its next enable puts it back.
  auto startUpTo = [&](std::uint64_t order) {
    for (; next < starting.size() && starting[next]->order_ < order; ++next) {
      Component& c = *starting[next];
      if (!c.alive() || c.started_) continue;
      c.startQueued_ = false;
      if (c.dispatchable()) start(c);
    }
  };
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *list[i];
    if (next < starting.size()) startUpTo(c.order_);
    if (!c.runnable_) {
      if (!starts || c.started_ || !c.dispatchable()) continue;
      start(c);
      if (!c.runnable_) continue;
    }
    call(c);
  }
  startUpTo(~0ull);
}

// The frame order. Everything the engine does in a frame happens in these stages, in this order;
// tests pin it, and game logic is written against it.
void World::frame(double realSeconds) {
  FrameTimes times;
  FrameTimes* t = profile_ ? &times : nullptr;
  // Runs one stage, timed into its field of the profile when one is attached.
  auto stage = [t](double FrameTimes::*field, auto&& run) {
    Stopwatch w(t ? &(t->*field) : nullptr);
    run();
  };
  {
    Stopwatch whole(t ? &t->total : nullptr);
    {
      Busy busy(busy_);
      time_.beginFrame(realSeconds);

      // (1) Input events.
      stage(&FrameTimes::input, [&] {
        for (Subsystem* s : subsystems_) s->readInput();
      });

      // (2) Fixed physics steps, as many as scaled time has accumulated (none at time scale 0), up
      // to the frame's cap; the backlog beyond the cap is dropped.
      physicsAccumulator_ += time_.deltaTime_;
      const double step = time_.fixedDeltaTime();
      // A little slack, so frame lengths that are whole multiples of the step do not lose one to rounding.
      for (int steps = 0; physicsAccumulator_ >= step - 1e-9; ++steps) {
        if (steps == time_.maximumPhysicsSteps()) {
          const double backlog = std::floor((physicsAccumulator_ + 1e-9) / step);
          if (t) t->dropped = static_cast<int>(backlog);
          physicsAccumulator_ -= backlog * step;
          break;
        }
        physicsAccumulator_ -= step;
        physicsStep(t);
      }
      const float fraction = static_cast<float>(std::clamp(physicsAccumulator_ / step, 0.0, 1.0));
      for (Subsystem* s : subsystems_) s->endPhysicsSteps(fraction);

      // (3) Start hooks of components that have not had theirs.
      stage(&FrameTimes::start, [&] { runPass({}, true, [](Component&) {}); });

      // (4) UI pointer events, then frame hooks.
      stage(&FrameTimes::ui, [&] {
        for (Subsystem* s : subsystems_) s->pointerEvents();
      });
      stage(&FrameTimes::update, [&] { runPass(updateList_, true, [](Component& c) { c.onUpdate(); }); });

      // (5) Routines and delayed calls that are due.
      stage(&FrameTimes::routines, [&] {
        routines_.runFrame();
        delayedCalls_.run();
      });

      // (6) After-all-updates hooks.
      stage(&FrameTimes::late, [&] { runPass(lateList_, false, [](Component& c) { c.onLateUpdate(); }); });

      // (7) Animation and IK.
      stage(&FrameTimes::animation, [&] {
        for (Subsystem* s : subsystems_) s->animate();
      });

      // (8) Rendering.
      stage(&FrameTimes::render, [&] {
        for (Subsystem* s : subsystems_) s->render();
      });

      // (9) Destructions, a pending scene load, then the subsystems' end of frame.
      stage(&FrameTimes::end, [&] { endOfFrame(); });
    }
    // Last, the memory of what the frame destroyed, once nothing runs that could look at it.
    stage(&FrameTimes::end, [&] { compact(); });
  }
  if (profile_) profile_->record(time_.frameCount(), times);
}

void World::physicsStep(FrameTimes* t) {
  FrameTimes::Step* timing = nullptr;
  if (t) timing = &t->steps.emplace_back();
  for (Subsystem* s : subsystems_) s->beginPhysicsStep();
  time_.beginPhysicsStep();
  {
    Stopwatch w(timing ? &timing->hooks : nullptr);
    runPass(physicsList_, true, [](Component& c) { c.onPhysicsStep(); });
  }
  {
    Stopwatch w(timing ? &timing->simulation : nullptr);
    const float step = time_.fixedDeltaTime();
    for (Subsystem* s : subsystems_) s->simulate(step);
  }
  time_.endPhysicsStep();
  // Routines resumed right after the step still see the step length as their frame time.
  Stopwatch w(timing ? &timing->routines : nullptr);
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
    if (!Lives::live(d.life) || d.due > time_.time()) continue;
    if (d.object) destroyNow(*d.object);
    else destroyNow(*d.component);
  }
  std::erase_if(pendingDestroy_, [&](const TimedDestroy& d) { return !Lives::live(d.life); });

  if (!pendingScene_.empty()) performSceneLoad();

  for (Subsystem* s : subsystems_) s->endFrame();
}

void World::destroyNow(Object& object) {
  if (!object.alive() || object.dying()) return;
  Busy busy(busy_);

  // Mark the tree: from here on nothing is created under it, moved into it or added to it.
  object.destroyTarget_ = true;
  object.markTree(Object::Teardown::Disabling);

  // Disable hooks, as a deactivation runs them: each object reads as inactive before its
  // components hear theirs, so none of them hears a contact or a hook after its own disable.
  // A hook may move part of the tree out, and that part lives on.
  object.hierarchyChanged();

  // The tree as it stands now, parents before children.
  std::vector<Object*> tree;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->teardown_ = Object::Teardown::Destroying;
    tree.push_back(o);
    const auto& ch = o->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->object());
  }

  // Destroy hooks; inactive objects and disabled components hear theirs too.
  for (Object* o : tree) {
    forEachLive(o->components_, [&](Component& c) {
      c.setFlag(c.dying_, true);
      routines_.stopAll(c);
      delayedCalls_.cancel(c, {});
      if (c.created_) c.onDestroy();
      c.markDestroyed();
    });
    o->markDestroyed();
  }

  // Unlink, so no live transform lists one that is about to be freed.
  object.transform().detachFromParent();
  for (Object* o : tree) {
    o->transform().parent_ = nullptr;
    o->transform().children_.clear();
  }
  compactionDue_ = true;
}

void World::destroyNow(Component& c) {
  if (!c.alive() || c.dying_) return;
  Busy busy(busy_);
  c.setFlag(c.dying_, true);
  c.runDisable();
  routines_.stopAll(c);
  delayedCalls_.cancel(c, {});
  if (c.created_) c.onDestroy();
  c.markDestroyed();
  Object& o = c.object();
  if (!o.holdsDeadComponents_) {
    o.holdsDeadComponents_ = true;
    holdersOfDead_.push_back(&o);
  }
  compactionDue_ = true;
}

template <class Pick>
void World::tearDown(Pick&& doomed) {
  for (int pass = 0;; ++pass) {
    std::vector<Object*> roots;
    for (const auto& o : objects_) {
      if (o->alive() && !o->dying() && !o->transform().parent() && doomed(*o)) roots.push_back(o.get());
    }
    if (roots.empty()) break;
    const bool last = pass + 1 == kTeardownPasses;
    if (last) refuseRoots_ = true;
    for (Object* root : roots) destroyNow(*root);
    if (last) {
      refuseRoots_ = false;
      break;
    }
  }
}

void World::performSceneLoad() {
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) return;

  // Roots that the teardown's own hooks make belong to the scene that goes, and go with it.
  const Scene* kept = keptScene_.get();
  tearDown([kept](const Object& o) { return o.scene_ != kept; });
  activeScene_ = std::make_unique<Scene>(name);
  // Scaled waits of the kept objects' routines go on across the load; nothing else carries over.
  {
    Batch batch(*this);
    SceneBuilder build = it->second;
    build(*this);
  }
  ++sceneLoads_;
}

void World::compact() {
  if (!compactionDue_ || busy_ > 0) return;
  compactionDue_ = false;
  // The lists that point at components go first, while those components still exist.
  auto dead = [](const Component* c) { return !c->alive(); };
  std::erase_if(updateList_, dead);
  std::erase_if(physicsList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(unstarted_, dead);
  std::erase_if(pendingCreate_, [](const Entry& e) { return !Lives::live(e.life); });
  for (Object* o : holdersOfDead_) {
    o->holdsDeadComponents_ = false;
    if (o->alive()) std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
  }
  holdersOfDead_.clear();
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
  buried_.clear();
}

}  // namespace engine
