#pragma once
// Saves a list of components as JSON texts under "save" and restores them before its first
// frame. Each entry of SaveComponent names an object and one of its components by registered
// type ("Lamp", "Lamp[1]"), or "Transform" for the object's placement:
//
//   {"type": "SaveItem", "fields": {"SaveComponent": [{"object": "Barn", "component": "Transform"},
//                                                     {"object": "Barn/Lamp", "component": "Lamp"}]}}
//
// A transform is stored as the snapshot of its world position and Euler angles, any other
// component as the JSON of its described fields (references by their world paths). Loading
// restores what can be restored: the stored pose of each transform and the fields of each
// component, entry by entry in list order. An entry that is gone, or a text that no longer fits
// its component, is logged and that component keeps its state; the others still load.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "game/gameplay/SceneCall.h"

#include <string>
#include <vector>

namespace engine {
class RefPaths;
}

class SaveItem : public engine::Component, public ICallTarget {
 public:
  /// The saved record: one JSON text per entry of SaveComponent, in its order.
  struct ItemData {
    std::vector<std::string> AllComponentData;
    void describe(engine::Fields& f) { f("AllComponentData", AllComponentData); }
  };
  /// One saved component: an object and the registered type name of the component on it.
  struct ComponentSlot {
    engine::Ref<engine::Object> object;
    std::string component;
    void describe(engine::Fields& f) {
      f("object", object);
      f("component", component);
    }
  };
  /// The name that stands for an object's transform in a ComponentSlot.
  static constexpr const char* kTransform = "Transform";

  std::vector<ComponentSlot> SaveComponent;

  /// Saves every entry now.
  void SavingData();
  /// Loads the saved entries into the components.
  void GettingData();

  void onStart() override;
  void describe(engine::Fields& f) override;
  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 private:
  /// The JSON text of one entry; empty when its object or component is gone.
  std::string textOf(const ComponentSlot& slot, const engine::RefPaths* paths) const;
  void restore(const ComponentSlot& slot, const std::string& text, const engine::RefPaths* paths) const;
  engine::Component* componentOf(const ComponentSlot& slot) const;
};
