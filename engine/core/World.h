#pragma once
// The world: every scene object, the loaded scenes, the clocks, the routines, the subsystems, and
// the frame loop that drives them in one fixed order.

#include "engine/core/FrameProfile.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/routines/DelayedCalls.h"
#include "engine/routines/RoutineScheduler.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class World {
 public:
  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }

  /// A new object in the active scene, or under `parent` (and in its scene). Under a dying
  /// object it is refused with a log line: the object returned is already destroyed.
  Object& createObject(std::string name = "Object", Transform* parent = nullptr);
  /// Destroys the object and its children at the end of this frame, or once `delaySeconds` of
  /// scaled time have passed. Every component hears its disable hook (if it is enabled on an
  /// active object), then every component hears onDestroy, on inactive objects too.
  void destroy(Object& object, float delaySeconds = 0);
  void destroy(Component& component, float delaySeconds = 0);
  /// Keeps the object's whole tree through scene loads.
  void keepOnLoad(Object& object);

  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  std::vector<Object*> roots() const;
  /// The first component of T on an object active in the hierarchy, in creation order.
  template <class T>
  T* findFirst(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* c = o->getComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* c : o->getComponents<T>()) out.push_back(c);
    }
    return out;
  }
  /// The first active object with this name.
  Object* findObject(std::string_view name) const;
  /// An object by its path of names from a root ("Canvas/Panel/Button"), active or not.
  Object* findPath(std::string_view path) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;

  void registerScene(std::string name, SceneBuilder build);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  /// Loads a scene at the end of this frame: everything not kept is destroyed, then the scene is
  /// built. Its components' start hooks run before their first frame.
  void loadScene(std::string name);
  bool sceneLoadPending() const { return !pendingScene_.empty(); }
  const Scene& activeScene() const { return *activeScene_; }
  /// Counts completed scene loads, so a caller can wait for the one it asked for.
  std::uint64_t sceneLoadCount() const { return sceneLoads_; }

  /// While a batch is open, creation and enable hooks of new components wait; closing the
  /// outermost batch runs them in creation order. Scene loads and copies build inside one, so
  /// every hook sees the whole new tree.
  class Batch {
   public:
    explicit Batch(World& world) : world_(world) { ++world_.batchDepth_; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& world_;
  };

  void addSubsystem(Subsystem& subsystem);
  void removeSubsystem(Subsystem& subsystem);
  template <class T>
  T* subsystem() const {
    for (Subsystem* s : subsystems_) {
      if (auto* t = dynamic_cast<T*>(s)) return t;
    }
    return nullptr;
  }

  /// Runs one frame of `realSeconds` of real time. The order of its stages is fixed here.
  void frame(double realSeconds);
  /// Runs `count` frames of a fixed length (headless runs and tests).
  void runFrames(int count, double frameSeconds = 1.0 / 60.0);

  /// Tears down every object now, kept ones included, as a scene unload does: each component
  /// hears its disable and destroy hooks. Owners of subsystems call it before those go away.
  /// Safe from inside a frame too: the memory goes at the end of the frame, as it always does.
  void destroyAll();

  /// Measures every stage of every frame into `profile` from now on; null stops.
  void setProfile(FrameProfile* profile) { profile_ = profile; }

  /// Calls `fn` on each component `list` held when the call began that is still alive, in order.
  /// Hooks `fn` runs may add components (the walk leaves them for the next one) or destroy them
  /// (skipped): component lists only grow while anything walks them, since destroyed components
  /// stay in their lists, and in memory, until the world compacts them when nothing runs. So the
  /// walk is by index and copies nothing. `fn` may return false to stop.
  template <class List, class Fn>
  void forEachLive(const List& list, Fn&& fn);

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class Object;
  friend class Component;

  struct Entry {
    Component* component;
    Life life;
  };
  struct TimedDestroy {
    Life life;
    Object* object;
    Component* component;
    double due;
  };
  // Counts what must not see memory go: walks over component lists, frames, teardowns.
  struct Busy {
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    int& depth_;
  };

  void registerComponent(Component& component);
  void runCreateHooks(Component& component);
  void flushBatch();
  void queueStart(Component& component);
  /// Keeps a component that was refused a place on an object until the next compaction.
  void bury(std::unique_ptr<Component> component);
  /// One pass of a stage's hook over `list`; with `starts`, the components waiting for their
  /// start hook get it in their turn, so the order is creation order throughout.
  template <class Call>
  void runPass(const std::vector<Component*>& list, bool starts, Call&& call);
  void start(Component& component);
  void physicsStep(FrameTimes* times);
  void endOfFrame();
  void destroyNow(Object& object);
  void destroyNow(Component& component);
  /// Destroys roots until none that `doomed` picks are left: hooks of the first pass may make
  /// new roots, which go in the next; after a few passes new roots are refused.
  template <class Pick>
  void tearDown(Pick&& doomed);
  void performSceneLoad();
  /// Frees what was destroyed, once nothing is running that could still be looking at it.
  void compact();

  Time time_;
  Random random_;
  RoutineScheduler routines_{time_};
  DelayedCalls delayedCalls_{time_};
  std::vector<std::unique_ptr<Object>> objects_;
  // The components whose type overrides each stage's hook, in creation order.
  std::vector<Component*> updateList_;
  std::vector<Component*> physicsList_;
  std::vector<Component*> lateList_;
  // Enabled components that have not had their start hook.
  std::vector<Component*> unstarted_;
  std::vector<Entry> pendingCreate_;
  std::vector<std::unique_ptr<Component>> buried_;
  std::vector<Object*> holdersOfDead_;
  std::uint64_t nextOrder_ = 1;
  int batchDepth_ = 0;
  int busy_ = 0;
  bool compactionDue_ = false;
  // While a teardown runs out of passes, roots made by its hooks are refused.
  bool refuseRoots_ = false;
  FrameProfile* profile_ = nullptr;
  // Every destruction request, immediate ones due now; handled at the end of the frame.
  std::vector<TimedDestroy> pendingDestroy_;
  std::vector<Subsystem*> subsystems_;
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> keptScene_;
  std::string pendingScene_;
  std::uint64_t sceneLoads_ = 0;
  std::uint64_t nextObjectId_ = 1;
  double physicsAccumulator_ = 0;
  bool quitRequested_ = false;
};

template <class List, class Fn>
void World::forEachLive(const List& list, Fn&& fn) {
  Busy busy(busy_);
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto& c = *list[i];
    if (!c.alive()) continue;
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&, decltype(c)>, bool>) {
      if (!fn(c)) return;
    } else {
      fn(c);
    }
  }
}

}  // namespace engine
