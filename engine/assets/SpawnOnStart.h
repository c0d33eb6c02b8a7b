#pragma once
// Places copies of a template when its object starts: `count` copies, the first at this object's
// position and each next one `spacing` further (in this object's space), under `parent` or as
// roots. Lets a scene file fill a row of props or vehicles without repeating the entries.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TemplateRef.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class SpawnOnStart : public Component {
 public:
  TemplateRef prefab;
  int count = 1;
  glm::vec3 spacing{1, 0, 0};
  Ref<Object> parent;

  void describe(Fields& f) override;
  void onStart() override;

  /// What the last start placed, in order (empty entries for copies since destroyed).
  const std::vector<Ref<Object>>& spawned() const { return spawned_; }

 private:
  std::vector<Ref<Object>> spawned_;
};

}  // namespace engine
