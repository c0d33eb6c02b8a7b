#pragma once
// Places the vehicle chosen in the store: at its start it reads the element index "PlayCar",
// places a copy of that model under `parent` (which holds one other child before it) and paints
// the copy in the stored "ColorStore": the first material of the copy's first child, or its
// second material for model 2. A colour code outside 0..4 leaves the model's own colour; an
// index without a model places nothing. For every model but 2 the chosen colour goes to the log.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TemplateRef.h"

#include <vector>

namespace engine {
class Object;
}

class PlayerSelect : public engine::Component {
 public:
  /// One vehicle model per element index.
  std::vector<engine::TemplateRef> Tractorfbx;
  /// The element index read from "PlayCar".
  int CatagoryIndex = 0;
  engine::Ref<engine::Object> parent;

  /// The copy placed at the start, or null.
  engine::Object* model() const { return model_.get(); }

  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  void paint(engine::Object& copy, int code);

  engine::Ref<engine::Object> model_;
};
